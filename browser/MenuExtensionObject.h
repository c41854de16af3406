// What both context-menu classes share: identity and aggregation, the
// site (IObjectWithSite) and IDispatch answered from the server's type
// library. An object lays out IObjectWithSite, its dual interface and
// IContextMenu in that order. Aggregated, its IUnknown calls go to the
// outer object and the outer object holds the inner IUnknown.
#pragma once

#include <atomic>

#include "browser/PagelinkIds.h"
#include "browser/ServerModule.h"
#include "platform/com/ContextMenu.h"
#include "platform/com/Dispatch.h"

template <class TDual, const IID& kDualIid>
class CMenuExtensionObject : public IObjectWithSite, public TDual, public IContextMenu {
public:
  // The IUnknown the creator holds: the object's own identity.
  IUnknown* Inner() { return &m_inner; }

  HRESULT QueryInterface(REFIID iid, void** object) override { return m_outer->QueryInterface(iid, object); }
  ULONG AddRef() override { return m_outer->AddRef(); }
  ULONG Release() override { return m_outer->Release(); }

  HRESULT SetSite(IUnknown* site) override {
    if (site != nullptr)
      site->AddRef();
    if (m_site != nullptr)
      m_site->Release();
    m_site = site;
    return S_OK;
  }
  HRESULT GetSite(REFIID iid, void** site) override {
    if (site == nullptr)
      return E_POINTER;
    *site = nullptr;
    if (m_site == nullptr)
      return E_FAIL;
    return m_site->QueryInterface(iid, site);
  }

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr)
      return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (info == nullptr)
      return E_POINTER;
    *info = nullptr;
    if (index != 0)
      return DISP_E_BADINDEX;
    return LoadTypeInfoFromResource(ServerModule(), IDR_TYPELIB, kDualIid, info);
  }
  // The dual interface has no members of its own.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if ((names == nullptr || ids == nullptr) && count != 0)
      return E_POINTER;
    for (UINT i = 0; i < count; ++i)
      ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID iid, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (!IsEqualIID(iid, GUID_NULL))
      return DISP_E_UNKNOWNINTERFACE;
    return DISP_E_MEMBERNOTFOUND;
  }

protected:
  explicit CMenuExtensionObject(IUnknown* outer) : m_inner(this), m_outer(outer != nullptr ? outer : &m_inner) {
    LockServerModule();
  }
  virtual ~CMenuExtensionObject() {
    if (m_site != nullptr)
      m_site->Release();
    UnlockServerModule();
  }

  IUnknown* Site() const { return m_site; }

private:
  // The object's own IUnknown, never delegated.
  class CInner final : public IUnknown {
  public:
    explicit CInner(CMenuExtensionObject* owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
      if (object == nullptr)
        return E_POINTER;
      IUnknown* found = nullptr;
      if (IsEqualIID(iid, IID_IUnknown))
        found = this;
      else if (IsEqualIID(iid, IID_IObjectWithSite))
        found = static_cast<IObjectWithSite*>(m_owner);
      else if (IsEqualIID(iid, kDualIid) || IsEqualIID(iid, IID_IDispatch))
        found = static_cast<TDual*>(m_owner);
      else if (IsEqualIID(iid, IID_IContextMenu))
        found = static_cast<IContextMenu*>(m_owner);
      *object = found;
      if (found == nullptr)
        return E_NOINTERFACE;
      found->AddRef();
      return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
      const ULONG left = --m_references;
      if (left == 0)
        delete m_owner;
      return left;
    }

  private:
    CMenuExtensionObject* m_owner;
    std::atomic<ULONG> m_references{1};
  };

  CInner m_inner;
  IUnknown* m_outer;
  IUnknown* m_site = nullptr;
};
