/* The API object as a C host sees it: through the table of operations that
 * the public header declares for C. */
#include "engine/api/kestrelon.h"

#include <stddef.h>

_Static_assert(sizeof(struct CMTObjectOperations) == 37 * sizeof(void (*)(void)),
               "the API object has 37 operations");
_Static_assert(offsetof(struct CMTObjectOperations, Translate) == 24 * sizeof(void (*)(void)),
               "Translate is slot 24");
_Static_assert(offsetof(struct CMTObjectOperations, Destroy) == 34 * sizeof(void (*)(void)),
               "the destructor is slot 34");
_Static_assert(offsetof(struct CMTObjectOperations, TranslateSentenceWithAlignment) ==
                   36 * sizeof(void (*)(void)),
               "the last operation is slot 36");

uint32_t VersionFromC(void* object, char16_t* text, uint32_t* capacity) {
  struct CMTObject* self = (struct CMTObject*)object;
  return self->operations->GetVersion(self, text, capacity);
}

uint32_t LanguageCountFromC(void* object, uint32_t* count) {
  struct CMTObject* self = (struct CMTObject*)object;
  return self->operations->GetLanguageCount(self, count);
}

uint32_t ReservedFromC(void* object) {
  struct CMTObject* self = (struct CMTObject*)object;
  return self->operations->Reserved30(self) + self->operations->Reserved31(self);
}

uint32_t UnknownWordsFromC(void* object) {
  struct CMTObject* self = (struct CMTObject*)object;
  return self->operations->GetUnknownWords(self, 0, 0);
}

void DestroyFromC(void* object) {
  struct CMTObject* self = (struct CMTObject*)object;
  self->operations->Destroy(self, 1);
}
