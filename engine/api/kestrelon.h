/* The engine library's public interface: seven exported functions and the
 * API object they hand out. Text is UTF-16 (char16_t; wchar_t is 32 bits
 * here), NUL-terminated. Hosts load the library by file name and bind the
 * functions by name; the *Fn types below are their signatures.
 *
 * Results: KV_Init answers 1 (ready) or 0; KV_SetLangPair and KV_Translate
 * 0 (done) or 1; KV_Free nonzero when it released a result; CreateMTobject
 * 0, 3 (no engine) or 6 (unknown kind). The API object's operations answer
 * the codes listed under KV_Result. Capacities go in and out: in characters
 * (the NUL counted) for text, in 32-bit words for lists; on the way out a
 * capacity is the size that the whole data needs.
 *
 * Threads: any number of threads may call the library at once. Every
 * exported function and every operation of an API object takes one lock
 * of the library for the whole call, so calls run one after another. The
 * KV_ functions share one API object and one result: a KV_Translate
 * result stays valid until the next KV_Translate or KV_Free of any thread,
 * and KV_SetLangPair changes the direction for every thread; threads that
 * translate in different directions use API objects of their own. The
 * progress callback runs on the calling thread, holding the lock.
 *
 * KV_Translate: length 0 is an empty text, answered 0 with an empty
 * result (*resultLength 1). On failure *result is null and
 * *resultLength 0. */
#ifndef KESTRELON_KESTRELON_H
#define KESTRELON_KESTRELON_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Called between two sentences with the percentage done; -1 stops the
 * translation after the current sentence. */
typedef int32_t (*KV_ProgressCallback)(int32_t percent);

enum KV_Result {
  KV_DONE = 0,
  KV_TRANSLATION_FAILED = 2, /* a sentence could not be split, fitted or translated */
  KV_NO_ENGINE = 3,          /* no engine session or no engine object */
  KV_NO_SUCH_DIRECTION = 4,
  KV_NO_DIRECTION = 5,       /* no direction selected yet */
  KV_UNKNOWN_LANGUAGE = 7,
  KV_UNKNOWN_PART_OF_SPEECH = 8,
  KV_NO_SUCH_DICTIONARY = 9,
  KV_UNSUPPORTED_UI_LANGUAGE = 12,
  KV_NO_WORD = 13,
  KV_BUFFER_TOO_SMALL = 14,  /* also a null or negative argument, or nothing to deliver */
  KV_OUT_OF_MEMORY = 17,     /* or the text could not be converted */
  KV_SESSION_ERROR = 18,
  KV_SESSION_ERROR_19 = 19
};

/* CreateMTobject kinds. */
enum { KV_KIND_API_OBJECT = 1, KV_KIND_ENGINE = 2 };

int32_t CreateMTobject(void** object, int32_t kind);
int32_t KV_Init(KV_ProgressCallback callback);
int32_t KV_SetLangPair(int32_t direction);
int32_t KV_Translate(const char16_t* text, int32_t length, char16_t** result,
                     int32_t* resultLength);
int32_t KV_Free(void);
int32_t KV_GetUnknownWords(int32_t* positions, int32_t capacity);
/* What the engine reported when it last started (the data files it could
 * not read and why), one message a line, as a NUL-terminated text. Answers
 * the characters needed, NUL counted; writes the text only when
 * `capacity` holds them all. Empty (1) after a start without complaint. */
int32_t KV_GetStartMessages(char16_t* text, int32_t capacity);

typedef int32_t (*CreateMTobjectFn)(void** object, int32_t kind);
typedef int32_t (*KV_InitFn)(KV_ProgressCallback callback);
typedef int32_t (*KV_SetLangPairFn)(int32_t direction);
typedef int32_t (*KV_TranslateFn)(const char16_t* text, int32_t length, char16_t** result,
                                  int32_t* resultLength);
typedef int32_t (*KV_FreeFn)(void);
typedef int32_t (*KV_GetUnknownWordsFn)(int32_t* positions, int32_t capacity);
typedef int32_t (*KV_GetStartMessagesFn)(char16_t* text, int32_t capacity);

#ifdef __cplusplus
}
#endif

/* The API object: 37 operations in fixed slot order. Slot 34 takes a flag
 * whose bit 0 asks for deletion; Release (slot 0) is the way a host ends
 * an object. SplitWords' list is an engine object, for the engine's own
 * hosts. */
#ifdef __cplusplus
class CMTObject {
public:
  virtual uint32_t Release() = 0;                                                  /* 0 */
  virtual uint32_t GetVersion(char16_t* text, uint32_t* capacity) = 0;              /* 1 */
  virtual uint32_t GetLanguageCount(uint32_t* count) = 0;                           /* 2 */
  virtual uint32_t GetLanguagePairCount(uint32_t* count) = 0;                       /* 3 */
  virtual uint32_t GetPartOfSpeechCount(uint32_t* count) = 0;                       /* 4 */
  virtual uint32_t GetDictionaryCount(uint32_t kind, uint32_t* count) = 0;          /* 5 */
  virtual uint32_t GetOptionCount(uint32_t* count) = 0;                             /* 6 */
  virtual uint32_t GetOptionValueCount(uint32_t option, uint32_t* count) = 0;       /* 7 */
  virtual uint32_t GetLanguages(uint32_t* ids, uint32_t* capacity) = 0;             /* 8 */
  virtual uint32_t GetLanguagePairs(uint32_t* ids, uint32_t* capacity) = 0;         /* 9 */
  virtual uint32_t GetPartsOfSpeech(uint32_t* codes, uint32_t* capacity) = 0;       /* 10 */
  virtual uint32_t GetDictionaries(uint32_t kind, uint32_t* indexes, uint32_t* capacity) = 0; /* 11 */
  virtual uint32_t GetOptions(uint32_t* indexes, uint32_t* capacity) = 0;           /* 12 */
  virtual uint32_t GetOptionValues(uint32_t option, uint32_t* indexes, uint32_t* capacity) = 0; /* 13 */
  virtual uint32_t GetLanguageName(uint32_t uiLanguage, uint32_t language, char16_t* text,
                                   uint32_t* capacity) = 0;                         /* 14 */
  virtual uint32_t GetPartOfSpeechName(uint32_t uiLanguage, uint32_t code, char16_t* text,
                                       uint32_t* capacity) = 0;                     /* 15 */
  virtual uint32_t GetDictionaryName(uint32_t uiLanguage, uint32_t nameIndex, char16_t* text,
                                     uint32_t* capacity) = 0;                       /* 16 */
  virtual uint32_t GetOptionName(uint32_t uiLanguage, uint32_t option, char16_t* text,
                                 uint32_t* capacity) = 0;                           /* 17 */
  virtual uint32_t GetOptionValueName(uint32_t uiLanguage, uint32_t option, uint32_t value,
                                      char16_t* text, uint32_t* capacity) = 0;      /* 18 */
  virtual uint32_t GetLanguagePair(uint32_t* source, uint32_t* target) = 0;         /* 19 */
  virtual uint32_t SetLanguagePair(uint32_t source, uint32_t target) = 0;           /* 20 */
  virtual uint32_t GetWordPositions(const char16_t* text, uint32_t* positions,
                                    uint32_t* capacity) = 0;                        /* 21 */
  virtual uint32_t SplitSentences(const char16_t* text, uint32_t* positions,
                                  uint32_t* capacity) = 0;                          /* 22 */
  virtual uint32_t TranslateWithAlignment(const char16_t* text, char16_t* result,
                                          uint32_t* capacity, uint32_t* sourcePositions,
                                          uint32_t* sourceCapacity, uint32_t* targetPositions,
                                          uint32_t* targetCapacity, uint32_t* links,
                                          uint32_t* linkCapacity) = 0;              /* 23 */
  virtual uint32_t Translate(const char16_t* text, char16_t* result, uint32_t* capacity) = 0; /* 24 */
  virtual uint32_t LookupDictionaryEntry(const char16_t* query, char16_t* result,
                                         uint32_t* capacity) = 0;                   /* 25 */
  virtual uint32_t GetOptionValue(uint32_t option, uint32_t* value) = 0;            /* 26 */
  virtual uint32_t SetOptionValue(uint32_t option, uint32_t value) = 0;             /* 27 */
  virtual uint32_t GetEnabledDictionaries(uint32_t* indexes, uint32_t* capacity) = 0; /* 28 */
  virtual uint32_t SetEnabledDictionaries(const uint32_t* indexes, uint32_t count) = 0; /* 29 */
  virtual uint32_t Reserved30() = 0;                                                /* 30 */
  virtual uint32_t Reserved31() = 0;                                                /* 31 */
  virtual uint32_t SetProgressCallback(KV_ProgressCallback callback) = 0;           /* 32 */
  virtual uint32_t GetUnknownWords(int32_t* positions, int32_t capacity) = 0;       /* 33 */
  virtual void Destroy(uint32_t flags) = 0;                                         /* 34 */
  virtual void SplitWords(void* wordList, const char* text) = 0;                    /* 35 */
  virtual uint32_t TranslateSentenceWithAlignment(
      const char16_t* text, char16_t* result, uint32_t* capacity, uint32_t* sourcePositions,
      uint32_t* sourceCapacity, uint32_t* targetPositions, uint32_t* targetCapacity,
      uint32_t* links, uint32_t* linkCapacity, uint32_t* work1, uint32_t* work2,
      uint32_t* work3) = 0;                                                         /* 36 */

protected:
  /* Not virtual: an object ends through Release or Destroy, never delete. */
  ~CMTObject() = default;
};
#else
struct CMTObject;
struct CMTObjectOperations {
  uint32_t (*Release)(struct CMTObject* self);
  uint32_t (*GetVersion)(struct CMTObject* self, char16_t* text, uint32_t* capacity);
  uint32_t (*GetLanguageCount)(struct CMTObject* self, uint32_t* count);
  uint32_t (*GetLanguagePairCount)(struct CMTObject* self, uint32_t* count);
  uint32_t (*GetPartOfSpeechCount)(struct CMTObject* self, uint32_t* count);
  uint32_t (*GetDictionaryCount)(struct CMTObject* self, uint32_t kind, uint32_t* count);
  uint32_t (*GetOptionCount)(struct CMTObject* self, uint32_t* count);
  uint32_t (*GetOptionValueCount)(struct CMTObject* self, uint32_t option, uint32_t* count);
  uint32_t (*GetLanguages)(struct CMTObject* self, uint32_t* ids, uint32_t* capacity);
  uint32_t (*GetLanguagePairs)(struct CMTObject* self, uint32_t* ids, uint32_t* capacity);
  uint32_t (*GetPartsOfSpeech)(struct CMTObject* self, uint32_t* codes, uint32_t* capacity);
  uint32_t (*GetDictionaries)(struct CMTObject* self, uint32_t kind, uint32_t* indexes, uint32_t* capacity);
  uint32_t (*GetOptions)(struct CMTObject* self, uint32_t* indexes, uint32_t* capacity);
  uint32_t (*GetOptionValues)(struct CMTObject* self, uint32_t option, uint32_t* indexes, uint32_t* capacity);
  uint32_t (*GetLanguageName)(struct CMTObject* self, uint32_t uiLanguage, uint32_t language,
                              char16_t* text, uint32_t* capacity);
  uint32_t (*GetPartOfSpeechName)(struct CMTObject* self, uint32_t uiLanguage, uint32_t code,
                                  char16_t* text, uint32_t* capacity);
  uint32_t (*GetDictionaryName)(struct CMTObject* self, uint32_t uiLanguage, uint32_t nameIndex,
                                char16_t* text, uint32_t* capacity);
  uint32_t (*GetOptionName)(struct CMTObject* self, uint32_t uiLanguage, uint32_t option,
                            char16_t* text, uint32_t* capacity);
  uint32_t (*GetOptionValueName)(struct CMTObject* self, uint32_t uiLanguage, uint32_t option,
                                 uint32_t value, char16_t* text, uint32_t* capacity);
  uint32_t (*GetLanguagePair)(struct CMTObject* self, uint32_t* source, uint32_t* target);
  uint32_t (*SetLanguagePair)(struct CMTObject* self, uint32_t source, uint32_t target);
  uint32_t (*GetWordPositions)(struct CMTObject* self, const char16_t* text, uint32_t* positions,
                               uint32_t* capacity);
  uint32_t (*SplitSentences)(struct CMTObject* self, const char16_t* text, uint32_t* positions,
                             uint32_t* capacity);
  uint32_t (*TranslateWithAlignment)(struct CMTObject* self, const char16_t* text, char16_t* result,
                                     uint32_t* capacity, uint32_t* sourcePositions,
                                     uint32_t* sourceCapacity, uint32_t* targetPositions,
                                     uint32_t* targetCapacity, uint32_t* links,
                                     uint32_t* linkCapacity);
  uint32_t (*Translate)(struct CMTObject* self, const char16_t* text, char16_t* result, uint32_t* capacity);
  uint32_t (*LookupDictionaryEntry)(struct CMTObject* self, const char16_t* query, char16_t* result,
                                    uint32_t* capacity);
  uint32_t (*GetOptionValue)(struct CMTObject* self, uint32_t option, uint32_t* value);
  uint32_t (*SetOptionValue)(struct CMTObject* self, uint32_t option, uint32_t value);
  uint32_t (*GetEnabledDictionaries)(struct CMTObject* self, uint32_t* indexes, uint32_t* capacity);
  uint32_t (*SetEnabledDictionaries)(struct CMTObject* self, const uint32_t* indexes, uint32_t count);
  uint32_t (*Reserved30)(struct CMTObject* self);
  uint32_t (*Reserved31)(struct CMTObject* self);
  uint32_t (*SetProgressCallback)(struct CMTObject* self, KV_ProgressCallback callback);
  uint32_t (*GetUnknownWords)(struct CMTObject* self, int32_t* positions, int32_t capacity);
  void (*Destroy)(struct CMTObject* self, uint32_t flags);
  void (*SplitWords)(struct CMTObject* self, void* wordList, const char* text);
  uint32_t (*TranslateSentenceWithAlignment)(struct CMTObject* self, const char16_t* text,
                                             char16_t* result, uint32_t* capacity,
                                             uint32_t* sourcePositions, uint32_t* sourceCapacity,
                                             uint32_t* targetPositions, uint32_t* targetCapacity,
                                             uint32_t* links, uint32_t* linkCapacity,
                                             uint32_t* work1, uint32_t* work2, uint32_t* work3);
};
typedef struct CMTObject {
  const struct CMTObjectOperations* operations;
} CMTObject;
#endif

#endif
