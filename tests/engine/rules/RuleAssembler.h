// Hand assembly of rule procedures, and a rule store that keeps images in
// memory, for the rule machine's tests and benchmark.
//
// The assembler writes each instruction by the operand layout of its row of
// the opcode table (P a child-index path, W a word, B a byte) and refuses
// operands that do not fit it; jumps name labels. Image() gives the stored
// image of the procedure, as the rule store keeps it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/BlockDyn.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/RuleValue.h"
#include "engine/model/NodePath.h"
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleProcedure.h"
#include "engine/rules/RuleStore.h"

struct SAsmOperand {
  char form;  // 'P', 'W', 'B'; 'L' a word holding a label's offset
  int32_t value = 0;
  std::vector<uint8_t> path;
  std::string label;
};

inline SAsmOperand P(std::vector<uint8_t> indexes) {
  return SAsmOperand{'P', 0, std::move(indexes), {}};
}
inline SAsmOperand W(int32_t value) {
  return SAsmOperand{'W', value, {}, {}};
}
inline SAsmOperand B(int32_t value) {
  return SAsmOperand{'B', value, {}, {}};
}
inline SAsmOperand L(const std::string& label) {
  return SAsmOperand{'L', 0, {}, label};
}

class CRuleAssembler {
public:
  CRuleAssembler() : m_procedure(CRuleProcedureRef::Create()) {}

  // Appends an instruction; false (nothing appended) when the operands do
  // not follow the row's layout.
  bool Emit(uint8_t opcode, const std::vector<SAsmOperand>& operands = {}) {
    const char* layout = OpcodeRow(opcode).operands;
    std::vector<uint8_t> bytes{opcode};
    size_t i = 0;
    for (; layout[i] != '\0'; ++i) {
      if (i >= operands.size())
        return false;
      const SAsmOperand& operand = operands[i];
      const char form = operand.form == 'L' ? 'W' : operand.form;
      if (form != layout[i])
        return false;
      if (form == 'P') {
        bytes.push_back(static_cast<uint8_t>(operand.path.size()));
        bytes.insert(bytes.end(), operand.path.begin(), operand.path.end());
      } else if (form == 'B') {
        bytes.push_back(static_cast<uint8_t>(operand.value));
      } else {
        if (operand.form == 'L')
          m_fixups.emplace_back(m_code.size() + bytes.size(), operand.label);
        bytes.push_back(static_cast<uint8_t>(operand.value & 0xFF));
        bytes.push_back(static_cast<uint8_t>((operand.value >> 8) & 0xFF));
      }
    }
    if (i != operands.size())
      return false;
    m_code.insert(m_code.end(), bytes.begin(), bytes.end());
    return true;
  }
  // Raw bytes, for damaged code.
  void Raw(const std::vector<uint8_t>& bytes) { m_code.insert(m_code.end(), bytes.begin(), bytes.end()); }
  void Label(const std::string& name) { m_labels[name] = static_cast<uint32_t>(m_code.size()); }
  uint32_t Here() const { return static_cast<uint32_t>(m_code.size()); }

  // Pool numbers of constants.
  int32_t Value(const CRuleValue& value) {
    return static_cast<int32_t>(m_procedure->GetPool().AddValue(value));
  }
  int32_t Int(int32_t n) { return Value(CRuleValue::FromInt(n)); }
  int32_t Str(const char* text) { return Value(CRuleValue::FromString(CPoolString(text))); }
  int32_t Path(const CNodePath& path) {
    return static_cast<int32_t>(m_procedure->GetPool().AddPath(path));
  }

  // The image of the procedure (empty when a label is missing); once per
  // assembler.
  CBlockDyn Image(uint8_t kind, const char* name, uint32_t start = 0) {
    std::vector<uint8_t> code = m_code;
    for (const auto& [at, label] : m_fixups) {
      const auto found = m_labels.find(label);
      if (found == m_labels.end())
        return CBlockDyn();
      code[at] = static_cast<uint8_t>(found->second & 0xFF);
      code[at + 1] = static_cast<uint8_t>(found->second >> 8);
    }
    CRuleProcedure& procedure = *m_procedure.Get();
    procedure.SetKind(kind);
    procedure.SetName(CPoolString(name));
    procedure.SetStartOffset(static_cast<uint16_t>(start));
    procedure.ReserveCode(static_cast<uint32_t>(code.size()));
    for (uint8_t byte : code)
      procedure.AppendCode(byte);
    return procedure.SaveImage();
  }

private:
  CRuleProcedureRef m_procedure;
  std::vector<uint8_t> m_code;
  std::map<std::string, uint32_t> m_labels;
  std::vector<std::pair<size_t, std::string>> m_fixups;
};

// A rule store of images only; every other operation answers "none".
class CMemoryRuleStore : public CRuleStore {
public:
  CMemoryRuleStore() : CRuleStore(kLanguageEnglish, kLanguageSpanish) {}

  // Stores (or replaces) an image; the generation grows.
  void Put(const std::string& name, const CBlockDyn& image) {
    const uint8_t* data = reinterpret_cast<const uint8_t*>(image.GetData());
    m_images[name].assign(data, data + image.GetLength());
    ++m_generation;
  }

  int imageReads = 0;

  uint32_t GetGeneration() override { return m_generation; }
  CBlockDyn GetImage(const CPoolString& ruleKey) override {
    ++imageReads;
    const auto found = m_images.find(ruleKey.GetText());
    if (found == m_images.end() || found->second.empty())
      return CBlockDyn();
    return CBlockDyn(found->second.data(), static_cast<uint32_t>(found->second.size()));
  }

  int32_t AddRulesetName(const CPoolString&, const CPoolString&) override { return 0; }
  int32_t DeleteRuleset(const CPoolString&) override { return 0; }
  CPoolString FirstRulesetName() override { return {}; }
  CPoolString NextRulesetName(const CPoolString&) override { return {}; }
  CPoolString GetRulesetText(const CPoolString&) override { return {}; }
  bool HasRulesetName(const CPoolString&) override { return false; }
  bool HasRule(const CPoolString&) override { return false; }
  CPoolString GetRuleSource(const CPoolString&) override { return {}; }
  int32_t SetRuleSource(const CPoolString&, const CPoolString&) override { return 0; }
  CPoolString GetRuleRulesetName(const CPoolString&) override { return {}; }
  int32_t UnlockRule(const CPoolString&) override { return 0; }
  int32_t LockRule(const CPoolString&) override { return 0; }
  CPoolString FindFirstRule(const CPoolString&) override { return {}; }
  CPoolString FindNextRule(const CPoolString&, const CPoolString&) override { return {}; }
  int32_t AddRule(const CPoolString&, const CPoolString&, const CPoolString&, int32_t) override {
    return 0;
  }
  int32_t AddRuleLocked(const CPoolString&, const CPoolString&, const CPoolString&,
                        int32_t) override {
    return 0;
  }
  int32_t DeleteRule(const CPoolString&) override { return 0; }
  int32_t CompileRule(const CPoolString&, bool) override { return 0; }
  int32_t CompileRuleText(const CPoolString&, const CPoolString&, bool) override { return 0; }
  CPoolString GetCompileMessage() override { return {}; }
  int32_t GetCompileLine() override { return 0; }
  int32_t GetImageCode(const CPoolString&) override { return kImageCodeNone; }
  int32_t DeleteImage(const CPoolString&) override { return 0; }
  bool AllRulesCompiled() override { return true; }
  int32_t GetRuleKind(const CPoolString&) override { return -1; }
  int32_t SetRuleKind(const CPoolString&, int32_t) override { return 0; }
  int32_t SetRuleSourceAndKind(const CPoolString&, const CPoolString&, const CPoolString&,
                               int32_t) override {
    return 0;
  }
  CPoolString FirstListKey() override { return {}; }
  CPoolString NextListKey(const CPoolString&) override { return {}; }
  CPoolString FindFirstListWithRuleset(const CPoolString&) override { return {}; }
  CPoolString FindNextListWithRuleset(const CPoolString&, const CPoolString&) override {
    return {};
  }
  CPoolString FindFirstListWithRule(const CPoolString&) override { return {}; }
  CPoolString FindNextListWithRule(const CPoolString&, const CPoolString&) override { return {}; }
  CPoolString FirstListEntry(const CPoolString&) override { return {}; }
  CPoolString NextListEntry(const CPoolString&, const CPoolString&) override { return {}; }
  CKeyedRuleList GetKeyedRules(const CPoolString&) override { return {}; }
  uint32_t GetListEntryStage(const CPoolString&, const CPoolString&) override {
    return kNoListStage;
  }
  int32_t AddListEntry(const CPoolString&, const CPoolString&, uint32_t) override { return 0; }
  int32_t RemoveListEntry(const CPoolString&, const CPoolString&) override { return 0; }
  int32_t RemoveRuleFromLists(const CPoolString&) override { return 0; }
  CPoolString MakeFreshKey() override { return {}; }
  bool IsOpen() override { return true; }
  bool IsModifiable() override { return true; }

private:
  std::map<std::string, std::vector<uint8_t>> m_images;
  uint32_t m_generation = 0;
};
