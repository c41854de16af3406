#include "engine/api/FormattedSentence.h"

#include "engine/api/MTEngine.h"
#include "engine/api/OutputText.h"
#include "engine/base/TextScanner.h"
#include "engine/base/WideString.h"
#include "engine/markup/QsxCode.h"

namespace {

char At(const CPoolString& text, uint32_t i) {
  return i < text.GetLength() ? static_cast<char>(text.CharAt(i)) : '\0';
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

CPoolString Escaped(CPoolString word) {
  if (!word.ContainsChar('\\') && !word.ContainsChar('>') && !word.ContainsChar('<'))
    return word;
  (void)word.ReplaceAll(CPoolString("\\"), CPoolString("\\092"));
  (void)word.ReplaceAll(CPoolString(">"), CPoolString("\\062"));
  (void)word.ReplaceAll(CPoolString("<"), CPoolString("\\060"));
  return word;
}

// What a word contributes to the text: a quote token only its quote, a
// lone en dash a hyphen.
CPoolString Written(const CPoolString& word) {
  if (word.GetLength() == 2) {
    char first = At(word, 0);
    char second = At(word, 1);
    bool quote1 = first == '"' || first == '\'';
    bool quote2 = second == '"' || second == '\'';
    if ((first == '-' && quote2) || (quote1 && second == '-'))
      return CPoolString(quote1 ? first : second);
  }
  if (word.GetLength() == 1 && At(word, 0) == '\x96')
    return CPoolString("-");
  return word;
}

CQsxCodeSet CodesOf(const CPoolString& text) {
  CQsxCodeSet set;
  set.FromText(text);
  return set;
}

}  // namespace

void FindTextExtent(const CPoolString& text, uint32_t& start, uint32_t& end) {
  uint32_t length = text.GetLength();
  uint32_t i = start;
  while (i < length && IsBlankOrTab(At(text, i)))
    ++i;
  while (i < length && At(text, i) == '<') {
    uint32_t close = i + 1;
    while (close < length && At(text, close) != '>')
      ++close;
    i = close < length ? close + 1 : length;  // an unclosed '<' uses up the text
    while (i < length && IsBlankOrTab(At(text, i)))
      ++i;
  }
  start = i;
  if (i >= length) {
    end = length;
    return;
  }
  int64_t e = end < length - 1 ? end : length - 1;
  int64_t low = start;
  while (e > low) {
    char c = At(text, static_cast<uint32_t>(e));
    if (c == '\t') {
      --e;
    } else if (c == ' ') {
      while (e > low && At(text, static_cast<uint32_t>(e)) == ' ')
        --e;
    } else if (c == '>') {
      int64_t open = e - 1;
      while (open > low && At(text, static_cast<uint32_t>(open)) != '<')
        --open;
      if (At(text, static_cast<uint32_t>(open)) != '<')
        break;  // a '>' that no '<' opens is text
      e = open - 1;
    } else {
      break;
    }
  }
  end = static_cast<uint32_t>(e + 1);
}

void SplitOffMarkup(CPoolString& text, CPoolString& leading, CPoolString& trailing) {
  uint32_t start = 0;
  uint32_t end = 32767;
  FindTextExtent(text, start, end);
  if (end < start)
    end = start;
  CPoolString whole(text);
  whole.Mid(leading, 0, start);
  whole.Mid(trailing, end, kRestOfText);
  whole.Mid(text, start, end - start);
}

CPoolString CollectTags(const CPoolString& text) {
  CPoolString tags;
  uint32_t length = text.GetLength();
  for (uint32_t i = 0; i < length; ++i) {
    if (At(text, i) != '<')
      continue;
    uint32_t close = i + 1;
    while (close < length && At(text, close) != '>')
      ++close;
    if (close >= length)
      break;
    CPoolString tag;
    text.Mid(tag, i, close - i + 1);
    tags.Append(tag);
    i = close;
  }
  return tags;
}

bool StartsWithParagraphCode(const CPoolString& text) {
  return At(text, 0) == '<' && At(text, 1) == 'p' && At(text, 2) == 'a';
}

namespace {

bool IsCharacterCodeOn(const CQsxCode& code) {
  return code.GetCategory() == 'c' && code.GetSwitch() == 1;
}

// The codes of the tags of a text: character codes switched on go into
// current, every other code (as text) into others.
void TakeCodes(const CPoolString& text, CQsxCodeSet& current, CPoolString* others) {
  CQsxCodeSet codes = CodesOf(CollectTags(text));
  for (uint16_t i = 0; i < codes.Count(); ++i) {
    CQsxCode code = codes.GetAt(i);
    if (IsCharacterCodeOn(code))
      current.Put(code);
    else if (others != nullptr)
      others->Append(code.ToText());
  }
}

}  // namespace

CStringPairListRef SplitFormattedSentence(CSentenceFormat& state, CQsxCodeSet& codesInForce,
                                          CMTEngine& engine, int32_t session,
                                          const CPoolString& sentence) {
  state.startCodes = CQsxCodeSet();
  state.endCodes = CQsxCodeSet();
  CPoolString text(sentence);
  SplitOffMarkup(text, state.leading, state.trailing);

  CQsxCodeSet current = codesInForce;
  CPoolString tags = state.leading;
  if (StartsWithParagraphCode(state.leading)) {
    uint32_t close = 0;
    if (!state.leading.FindCharAt('>', close))
      close = state.leading.GetLength();
    CPoolString first;
    state.leading.Mid(first, 0, close + 1);
    state.leading.Mid(tags, close + 1, kRestOfText);
    CQsxCode paragraph;
    (void)paragraph.FromText(first);
    uint16_t style = kQsxFirstStyle;
    if (paragraph.GetCategory() == 'p' && paragraph.GetLetter() == 'a')
      style = static_cast<uint16_t>(paragraph.GetParam(0).GetNumber());
    current = state.styles != nullptr ? state.styles->ResolveStyle(style, false) : CQsxCodeSet();
  }
  current.Detach();
  TakeCodes(tags, current, nullptr);
  state.startCodes = current;

  CStringPairListRef tokens;
  tokens.SetExtra(current.ToText());
  CPoolString others;
  CTokenIterator iterator(&text, kScannerSimple);
  CPoolString token;
  CPoolString separator;
  uint32_t kind = 0;
  while (iterator.Next(token, separator, kind)) {
    TakeCodes(separator, current, &others);
    CPoolString codes = current.ToText();
    if (kind == kTokenAbbrev && token.EndsWith(CPoolString(".")) &&
        engine.LookupSentence(session, CWideString(token.GetText())) == 0) {
      CPoolString word(token);
      word.DropRight(1);
      tokens.AppendPair(word, codes);
      tokens.AppendPair(CPoolString("."), codes);
    } else {
      tokens.AppendPair(token, codes);
    }
  }
  TakeCodes(separator, current, &others);
  state.endCodes = current;
  TakeCodes(state.trailing, current, nullptr);
  codesInForce = current;
  state.trailing = others + state.trailing;
  return tokens;
}

void ReduceTokenCodes(CSentenceFormat& state, CStringPairListRef& tokens) {
  CQsxCodeSet current = state.startCodes;
  current.Detach();
  current.MergeFrom(CodesOf(tokens.GetExtra()));
  for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
    CPoolString text = tokens.GetSecond(i);
    CQsxCodeSet changes = text.IsEmpty() ? current : CodesOf(text);
    changes.Detach();
    changes.RemoveMatching(current);
    current.MergeFrom(changes);
    tokens.SetPair(i, tokens.GetFirst(i), changes.ToText());
  }
  CQsxCodeSet missing = state.endCodes;
  if (missing.Detach()) {
    missing.RemoveMatching(current);
    state.trailing = missing.ToText() + state.trailing;
  }
}

bool IsUnknownTargetWord(uint32_t index, const CContextRef& context) {
  int32_t entry = context.GetTargetContractions().FindEntry(index, 0, 0);
  if (entry < 0)
    return false;
  for (uint32_t k = 0; k < context.GetItemCount(); ++k) {
    CLexItemRef item = context.GetItem(k);
    if (item.GetSecondIndex() == entry)
      return item.IsUnknownWord();
  }
  return false;
}

void AssembleOutputText(CSentenceFormat& state, CPoolString& output, CStringPairListRef& tokens,
                        const CContextRef& context, const CPoolString& before,
                        const CPoolString& after) {
  ReduceTokenCodes(state, tokens);
  CPoolString out;
  bool previousUnknown = false;
  bool blankDue = false;
  for (uint32_t i = 0; i < tokens.GetCount(); ++i) {
    bool unknown = IsUnknownTargetWord(i, context);
    if (previousUnknown && !unknown)
      out.Append(CPoolString("<cz1l0>"));
    CPoolString word = Escaped(tokens.GetFirst(i));
    if (blankDue && !IsNoSpaceBefore(word))
      out.AppendChar(' ');
    out.Append(tokens.GetSecond(i));
    CPoolString enclosed = word;
    CPoolString written = Written(word);
    if (unknown) {
      if (!previousUnknown)
        out.Append(CPoolString("<cz1l1>"));
      enclosed = before + word + after;
      written = before + written + after;
    }
    out.Append(written);
    blankDue = !IsNoSpaceAfter(enclosed);
    previousUnknown = unknown;
  }
  output = state.leading + out + state.trailing;
}
