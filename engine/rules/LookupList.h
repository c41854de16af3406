// The sentence's look-up list as the lexical phrase stage reads it: one
// record per multi-word dictionary entry that the source look-up found in
// the sentence. The sentence text (a higher layer) implements both
// interfaces and hands its list to the rule machine
// (CRuleMachine::SetLookupList); tests give their own.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/model/WordAlternatives.h"

// A record is a scanner over the entry's translation text: Restart puts it
// before the first item, Next reads the next item (false past the last).
class CLookupRecord {
public:
  virtual ~CLookupRecord() = default;

  // Number of words of the phrase.
  virtual uint8_t GetWordCount() const = 0;
  virtual void Restart() = 0;
  virtual bool Next() = 0;
  // Text of the item the scanner stands on, and whether it is marked.
  virtual CPoolString GetItem() const = 0;
  virtual bool IsItemMarked() const = 0;
  // The entry's word with its readings.
  virtual CWordRef GetWord() const = 0;
};

class CLookupList {
public:
  virtual ~CLookupList() = default;
  virtual uint32_t GetCount() const = 0;
  // Null past the count.
  virtual CLookupRecord* GetRecord(uint32_t index) = 0;
};
