// The rule-store operations of CMTEngine: thin forwarders to the store of
// the session's rules pass.
#include "engine/api/MTEngine.h"

#include "engine/rules/RuleStore.h"
#include "engine/rules/RulesPass.h"

namespace {

CPoolString Bytes(const CWideString& text) {
  return WideToPoolString(text);
}

}  // namespace

template <typename Result, typename Call>
Result CMTEngine::RuleStoreCall(int32_t index, Result invalid, Call call) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return invalid;
  CRulesPass* pass = session->m_binding.GetTranslator();
  CRuleStore* store = pass != nullptr ? pass->GetStore() : nullptr;
  if (store == nullptr) {
    session->m_status = 1;
    return invalid;
  }
  Result result = call(*store);
  session->m_status = store->TakeError();
  return result;
}

template <typename Call>
CWideString CMTEngine::RuleStoreText(int32_t index, Call call) {
  const CPoolString text = RuleStoreCall(index, CPoolString(), call);
  return text.IsEmpty() ? CWideString() : PoolToWideString(text);
}

int32_t CMTEngine::RuleStoreCreateFiles(int32_t session, CWideString name) {
  return RuleStoreCall(session, int32_t{-1}, [&](CRuleStore& store) {
    return store.AddRulesetName(Bytes(name), CPoolString());
  });
}

int32_t CMTEngine::RuleStoreOp8(int32_t session, CWideString name) {
  return RuleStoreCall(session, int32_t{-1},
                       [&](CRuleStore& store) { return store.DeleteRuleset(Bytes(name)); });
}

CWideString CMTEngine::RuleStoreFirstName(int32_t session) {
  return RuleStoreText(session, [&](CRuleStore& store) { return store.FirstRulesetName(); });
}

CWideString CMTEngine::RuleStoreNextName(int32_t session, CWideString after) {
  return RuleStoreText(session,
                       [&](CRuleStore& store) { return store.NextRulesetName(Bytes(after)); });
}

int32_t CMTEngine::RuleStoreOp12(int32_t session, CWideString name) {
  return RuleStoreCall(session, int32_t{0}, [&](CRuleStore& store) {
    return static_cast<int32_t>(store.HasRulesetName(Bytes(name)) ? 1 : 0);
  });
}

int32_t CMTEngine::RuleStoreOp13(int32_t session, CWideString ruleKey) {
  return RuleStoreCall(session, int32_t{0}, [&](CRuleStore& store) {
    return static_cast<int32_t>(store.HasRule(Bytes(ruleKey)) ? 1 : 0);
  });
}

CWideString CMTEngine::RuleStoreOp14(int32_t session, CWideString ruleKey) {
  return RuleStoreText(session,
                       [&](CRuleStore& store) { return store.GetRuleSource(Bytes(ruleKey)); });
}

int32_t CMTEngine::RuleStoreOp15(int32_t session, CWideString ruleKey, CWideString text) {
  return RuleStoreCall(session, int32_t{-1}, [&](CRuleStore& store) {
    return store.SetRuleSource(Bytes(ruleKey), Bytes(text));
  });
}

CWideString CMTEngine::RuleStoreOp16(int32_t session, CWideString ruleKey) {
  return RuleStoreText(
      session, [&](CRuleStore& store) { return store.GetRuleRulesetName(Bytes(ruleKey)); });
}

int32_t CMTEngine::RuleStoreOp18(int32_t session, CWideString ruleKey) {
  return RuleStoreCall(session, int32_t{-1},
                       [&](CRuleStore& store) { return store.LockRule(Bytes(ruleKey)); });
}

int32_t CMTEngine::RuleStoreOp17(int32_t session, CWideString ruleKey) {
  return RuleStoreCall(session, int32_t{-1},
                       [&](CRuleStore& store) { return store.UnlockRule(Bytes(ruleKey)); });
}

int32_t CMTEngine::RuleStoreOp34(int32_t session, CWideString unused, CWideString ruleKey,
                                 CWideString text, int32_t kind) {
  return RuleStoreCall(session, int32_t{-1}, [&](CRuleStore& store) {
    return store.SetRuleSourceAndKind(Bytes(unused), Bytes(ruleKey), Bytes(text), kind);
  });
}

CWideString CMTEngine::RuleStoreOp19(int32_t session, CWideString name) {
  return RuleStoreText(session,
                       [&](CRuleStore& store) { return store.FindFirstRule(Bytes(name)); });
}

CWideString CMTEngine::RuleStoreOp20(int32_t session, CWideString name, CWideString after) {
  return RuleStoreText(session, [&](CRuleStore& store) {
    return store.FindNextRule(Bytes(name), Bytes(after));
  });
}

int32_t CMTEngine::RuleStoreOp21(int32_t session, CWideString name, CWideString ruleKey,
                                 CWideString text, int32_t kind) {
  return RuleStoreCall(session, int32_t{-1}, [&](CRuleStore& store) {
    return static_cast<int32_t>(
        store.AddRule(Bytes(name), Bytes(ruleKey), Bytes(text), kind) != 0 ? 1 : 0);
  });
}

int32_t CMTEngine::RuleStoreOp23(int32_t session, CWideString ruleKey) {
  return RuleStoreCall(session, int32_t{-1},
                       [&](CRuleStore& store) { return store.DeleteRule(Bytes(ruleKey)); });
}

int32_t CMTEngine::RuleStoreOp21B(int32_t session, CWideString name, CWideString ruleKey,
                                  CWideString text, int32_t kind) {
  return RuleStoreOp21(session, name, ruleKey, text, kind);
}

int32_t CMTEngine::RuleStoreCompileRule(int32_t session, CWideString ruleKey, uint8_t listing) {
  return RuleStoreCall(session, int32_t{-1}, [&](CRuleStore& store) {
    return store.CompileRule(Bytes(ruleKey), listing != 0);
  });
}

int32_t CMTEngine::RuleStoreCompileRuleText(int32_t session, CWideString ruleKey,
                                            CWideString text, int32_t listing) {
  return RuleStoreCall(session, int32_t{-1}, [&](CRuleStore& store) {
    return store.CompileRuleText(Bytes(ruleKey), Bytes(text), listing != 0);
  });
}

CWideString CMTEngine::RuleStoreOp26(int32_t session) {
  return RuleStoreText(session, [&](CRuleStore& store) { return store.GetCompileMessage(); });
}

int32_t CMTEngine::RuleStoreOp27(int32_t session) {
  return RuleStoreCall(session, int32_t{-1},
                       [&](CRuleStore& store) { return store.GetCompileLine(); });
}

int32_t CMTEngine::RuleStoreOp28(int32_t session, CWideString ruleKey) {
  return RuleStoreCall(session, int32_t{-1},
                       [&](CRuleStore& store) { return store.GetImageCode(Bytes(ruleKey)); });
}

uint8_t CMTEngine::RuleStoreOp30(int32_t session) {
  return RuleStoreCall(session, uint8_t{0}, [&](CRuleStore& store) {
    return static_cast<uint8_t>(store.AllRulesCompiled() ? 1 : 0);
  });
}

int32_t CMTEngine::RuleStoreOp32(int32_t session, CWideString ruleKey) {
  return RuleStoreCall(session, int32_t{-1},
                       [&](CRuleStore& store) { return store.GetRuleKind(Bytes(ruleKey)); });
}

int32_t CMTEngine::RuleStoreOp33(int32_t session, CWideString ruleKey, int32_t kind) {
  return RuleStoreCall(session, int32_t{-1},
                       [&](CRuleStore& store) { return store.SetRuleKind(Bytes(ruleKey), kind); });
}

CWideString CMTEngine::RuleStoreFirstKey(int32_t session) {
  return RuleStoreText(session, [&](CRuleStore& store) { return store.FirstListKey(); });
}

CWideString CMTEngine::RuleStoreNextKey(int32_t session, CWideString after) {
  return RuleStoreText(session,
                       [&](CRuleStore& store) { return store.NextListKey(Bytes(after)); });
}

CWideString CMTEngine::RuleStoreOp37(int32_t session, CWideString name) {
  return RuleStoreText(
      session, [&](CRuleStore& store) { return store.FindFirstListWithRuleset(Bytes(name)); });
}

CWideString CMTEngine::RuleStoreOp38(int32_t session, CWideString name, CWideString after) {
  return RuleStoreText(session, [&](CRuleStore& store) {
    return store.FindNextListWithRuleset(Bytes(name), Bytes(after));
  });
}

CWideString CMTEngine::RuleStoreOp39(int32_t session, CWideString ruleKey) {
  return RuleStoreText(
      session, [&](CRuleStore& store) { return store.FindFirstListWithRule(Bytes(ruleKey)); });
}

CWideString CMTEngine::RuleStoreOp40(int32_t session, CWideString ruleKey, CWideString after) {
  return RuleStoreText(session, [&](CRuleStore& store) {
    return store.FindNextListWithRule(Bytes(ruleKey), Bytes(after));
  });
}

CWideString CMTEngine::RuleStoreOp41(int32_t session, CWideString listKey) {
  return RuleStoreText(session,
                       [&](CRuleStore& store) { return store.FirstListEntry(Bytes(listKey)); });
}

CWideString CMTEngine::RuleStoreOp42(int32_t session, CWideString listKey, CWideString after) {
  return RuleStoreText(session, [&](CRuleStore& store) {
    return store.NextListEntry(Bytes(listKey), Bytes(after));
  });
}

int32_t CMTEngine::RuleStoreOp44(int32_t session, CWideString ruleKey, CWideString listKey) {
  return RuleStoreCall(session, int32_t{65535}, [&](CRuleStore& store) {
    return static_cast<int32_t>(store.GetListEntryStage(Bytes(ruleKey), Bytes(listKey)));
  });
}

int32_t CMTEngine::RuleStoreOp45(int32_t session, CWideString ruleKey, CWideString listKey,
                                 int32_t stage) {
  return RuleStoreCall(session, int32_t{-1}, [&](CRuleStore& store) {
    return store.AddListEntry(Bytes(ruleKey), Bytes(listKey), static_cast<uint32_t>(stage));
  });
}

int32_t CMTEngine::RuleStoreOp46(int32_t session, CWideString ruleKey, CWideString listKey) {
  return RuleStoreCall(session, int32_t{-1}, [&](CRuleStore& store) {
    return store.RemoveListEntry(Bytes(ruleKey), Bytes(listKey));
  });
}

int32_t CMTEngine::RuleStoreOp47(int32_t session, CWideString ruleKey) {
  return RuleStoreCall(session, int32_t{-1}, [&](CRuleStore& store) {
    return store.RemoveRuleFromLists(Bytes(ruleKey));
  });
}

CWideString CMTEngine::RuleStoreMakeFreshKey(int32_t session) {
  return RuleStoreText(session, [&](CRuleStore& store) { return store.MakeFreshKey(); });
}
