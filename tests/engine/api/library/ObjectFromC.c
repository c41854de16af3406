/* The API object as a C host sees it: through the table of operations that
 * the public header declares for C. */
#include "engine/api/kestrelon.h"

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
