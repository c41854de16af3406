// The file list's menu for a selected text file, and what choosing an item
// starts.
#include "browser/PExplHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "browser/BrowserErrors.h"
#include "platform/Memory.h"
#include "platform/com/DataObject.h"
#include "tests/browser/BrowserFixture.h"

namespace {

constexpr char16_t kFile[] = u"\\My Documents\\two words\\a b.txt";

// A site that answers IDataObject with the data object it holds (or none).
class CTestSite final : public IUnknown {
public:
  explicit CTestSite(IDataObject* data) : m_data(data) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) {
      *object = this;
    } else if (IsEqualIID(iid, IID_IDataObject) && m_data != nullptr) {
      m_data->AddRef();
      *object = m_data;
      return S_OK;
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override { return --m_references; }
  ULONG m_references = 1;

private:
  IDataObject* m_data;
};

class PExplHelperTest : public CBrowserFixture {
protected:
  void SetUp() override {
    CBrowserFixture::SetUp();
    m_extension = NewExtension();
    ASSERT_EQ(CreateFileDropDataObject({kFile}, &m_data), S_OK);
    m_site = new CTestSite(m_data);
    void* withSite = nullptr;
    ASSERT_EQ(m_extension->QueryInterface(IID_IObjectWithSite, &withSite), S_OK);
    static_cast<IObjectWithSite*>(withSite)->SetSite(m_site);
    static_cast<IObjectWithSite*>(withSite)->Release();
    m_host = CreatePopupMenu();
    AppendMenuW(m_host, MF_STRING, 1, u"Open");
  }
  void TearDown() override {
    m_extension->Release();
    EXPECT_EQ(m_site->m_references, 1u) << "the site is released with the object";
    delete m_site;
    EXPECT_EQ(m_data->Release(), 0u) << "every data object asked for was released";
    DestroyMenu(m_host);
    CPExplHelper::ReleaseSharedMenu();
    CBrowserFixture::TearDown();
  }
  static IContextMenu* NewExtension() {
    IUnknown* inner = CPExplHelper::Create(nullptr);
    void* menu = nullptr;
    EXPECT_EQ(inner->QueryInterface(IID_IContextMenu, &menu), S_OK);
    inner->Release();
    return static_cast<IContextMenu*>(menu);
  }
  HRESULT Query(UINT first = 100, UINT flags = CMF_NORMAL) {
    return m_extension->QueryContextMenu(m_host, 0, first, 0x7FFF, flags);
  }

  IContextMenu* m_extension = nullptr;
  IDataObject* m_data = nullptr;
  CTestSite* m_site = nullptr;
  HMENU m_host = nullptr;
};

TEST_F(PExplHelperTest, TheFileIsPassedUnquotedAfterTheDirection) {
  AddItem(kExplorerGroup, u"English-Spanish", std::u16string(kTranslator) + u"_1");
  AddItem(kExplorerGroup, u"View", std::u16string(kOtherProgram));
  EXPECT_EQ(Query(), 2);
  EXPECT_EQ(Describe(m_host), "Open=1 Translate the text[English->Spanish=100 View=101]");
  EXPECT_EQ(Invoke(m_extension, 100), S_OK);
  EXPECT_EQ(Invoke(m_extension, 101), S_OK);
  const std::vector<std::string> expected = {
      "\\Program Files\\Pembrolite Translator\\mt_wendrel.exe|1|\\My|Documents\\two|words\\a|b.txt",
      "\\Windows\\viewer.exe|\\My|Documents\\two|words\\a|b.txt",
  };
  EXPECT_EQ(Launches(), expected);
  std::u16string line;
  ASSERT_TRUE(ExplorerCommandLine(SplitCommandValue(std::u16string(kTranslator) + u"_1"), kFile, line));
  EXPECT_EQ(line, u"1 \\My Documents\\two words\\a b.txt");
}

TEST_F(PExplHelperTest, ALeftOutItemKeepsTheIdentifiersOfTheOthers) {
  AddItem(kExplorerGroup, u"Gone", u"\\Windows\\gone.exe_0");
  AddItem(kExplorerGroup, u"English-Spanish", std::u16string(kTranslator) + u"_0");
  AddItem(kExplorerGroup, u"Spanish-English", std::u16string(kTranslator) + u"_1");
  EXPECT_EQ(Query(), 3);
  EXPECT_EQ(Describe(m_host), "Open=1 Translate the text[English->Spanish=101 Spanish->English=102]");
  EXPECT_EQ(m_extension->GetCommandString(100, GCS_VALIDATEA, nullptr, nullptr, 0), S_OK);
  EXPECT_EQ(m_extension->GetCommandString(101, GCS_VALIDATEA, nullptr, nullptr, 0), S_FALSE);
  EXPECT_EQ(m_extension->GetCommandString(102, GCS_VALIDATEA, nullptr, nullptr, 0), S_FALSE);
  EXPECT_EQ(CPExplHelper::SharedFirstId(), 100u);
}

TEST_F(PExplHelperTest, ThePopupIsSharedByEveryObject) {
  AddItem(kExplorerGroup, u"View", std::u16string(kOtherProgram));
  EXPECT_EQ(m_extension->GetCommandString(0, GCS_VALIDATEA, nullptr, nullptr, 0), S_FALSE) << "no menu yet";
  EXPECT_EQ(Query(0), 1);
  EXPECT_EQ(m_extension->GetCommandString(0, GCS_VALIDATEA, nullptr, nullptr, 0), S_FALSE) << "identifier 0";
  HMENU first = CPExplHelper::SharedPopup();
  EXPECT_NE(first, nullptr);
  IContextMenu* other = NewExtension();
  void* withSite = nullptr;
  ASSERT_EQ(other->QueryInterface(IID_IObjectWithSite, &withSite), S_OK);
  static_cast<IObjectWithSite*>(withSite)->SetSite(m_site);
  static_cast<IObjectWithSite*>(withSite)->Release();
  HMENU host = CreatePopupMenu();
  EXPECT_EQ(other->QueryContextMenu(host, 0, 300, 400, CMF_NORMAL), 1);
  EXPECT_FALSE(IsMenu(first)) << "the earlier popup was destroyed";
  EXPECT_EQ(m_extension->GetCommandString(300, GCS_VALIDATEA, nullptr, nullptr, 0), S_OK);
  other->Release();
  EXPECT_TRUE(IsMenu(CPExplHelper::SharedPopup())) << "it outlives the object";
  RemoveMenu(m_host, 1, MF_BYPOSITION);  // the destroyed popup
  DestroyMenu(host);
  CPExplHelper::ReleaseSharedMenu();
}

TEST_F(PExplHelperTest, ALongCommandLineStartsNothing) {
  AddItem(kExplorerGroup, u"English-Spanish", std::u16string(kTranslator) + u"_0");
  const std::u16string folder = u"\\My Documents\\" + std::u16string(200, u'f');
  const std::u16string fits = folder + u"\\" + std::u16string(253 - folder.size() - 1, u'n');
  const std::u16string tooLong = fits + u"x";
  std::u16string line;
  EXPECT_TRUE(ExplorerCommandLine(SplitCommandValue(u"\\p_0"), fits, line));
  EXPECT_EQ(line.size(), 255u);
  EXPECT_FALSE(ExplorerCommandLine(SplitCommandValue(u"\\p_0"), tooLong, line));
  EXPECT_TRUE(ExplorerCommandLine(SplitCommandValue(u"\\p"), tooLong, line)) << "no direction: 254";

  IDataObject* longData = nullptr;
  ASSERT_EQ(CreateFileDropDataObject({tooLong}, &longData), S_OK);
  CTestSite site(longData);
  void* withSite = nullptr;
  ASSERT_EQ(m_extension->QueryInterface(IID_IObjectWithSite, &withSite), S_OK);
  static_cast<IObjectWithSite*>(withSite)->SetSite(&site);
  EXPECT_EQ(Query(), 1);
  EXPECT_EQ(Invoke(m_extension, 100), S_OK);
  EXPECT_TRUE(Launches().empty());
  static_cast<IObjectWithSite*>(withSite)->SetSite(m_site);
  static_cast<IObjectWithSite*>(withSite)->Release();
  EXPECT_EQ(longData->Release(), 0u);
}

TEST_F(PExplHelperTest, WithoutSelectedFilesTheMenuIsRefused) {
  AddItem(kExplorerGroup, u"View", std::u16string(kOtherProgram));
  void* withSite = nullptr;
  ASSERT_EQ(m_extension->QueryInterface(IID_IObjectWithSite, &withSite), S_OK);
  auto* objectWithSite = static_cast<IObjectWithSite*>(withSite);
  void* got = reinterpret_cast<void*>(1);
  EXPECT_EQ(objectWithSite->GetSite(IID_IUnknown, nullptr), E_POINTER);

  objectWithSite->SetSite(nullptr);
  EXPECT_EQ(objectWithSite->GetSite(IID_IUnknown, &got), E_FAIL);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(Query(), kNoSelectedFiles);
  CTestSite noData(nullptr);
  objectWithSite->SetSite(&noData);
  EXPECT_EQ(Query(), kNoSelectedFiles);
  EXPECT_EQ(Invoke(m_extension, 100), kNoSelectedFiles);

  // A data object that has no CF_HDROP.
  class CNoDrop final : public IDataObject {
  public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetData(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC*) override { return DV_E_FORMATETC; }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    ULONG references = 1;
  } noDrop;
  CTestSite noDropSite(&noDrop);
  objectWithSite->SetSite(&noDropSite);
  EXPECT_EQ(Query(), STG_E_INVALIDPARAMETER);
  EXPECT_EQ(Invoke(m_extension, 100), STG_E_INVALIDPARAMETER);
  EXPECT_EQ(noDrop.references, 1u);
  EXPECT_EQ(Describe(m_host), "Open=1");

  objectWithSite->SetSite(m_site);
  objectWithSite->Release();
  EXPECT_EQ(Query(100, CMF_DEFAULTONLY), S_OK);
  EXPECT_EQ(m_extension->QueryContextMenu(m_host, 0, 100, 99, CMF_NORMAL), E_INVALIDARG);
  EXPECT_EQ(Describe(m_host), "Open=1");
}

TEST_F(PExplHelperTest, OtherGroupsAndAnEmptyGroupAddNothing) {
  AddItem(kBrowserGroup, u"English-Spanish", std::u16string(kTranslator) + u"_0");
  EXPECT_EQ(Query(), 0);
  AddEmptyGroup(kExplorerGroup);
  EXPECT_EQ(Query(), 0);
  EXPECT_EQ(Describe(m_host), "Open=1");
}

TEST_F(PExplHelperTest, AnIntegerVerbIsAnOffsetFromTheSharedFirstIdentifier) {
  AddItem(kExplorerGroup, u"View", std::u16string(kOtherProgram));
  AddItem(kExplorerGroup, u"English-Spanish", std::u16string(kTranslator) + u"_0");
  EXPECT_EQ(Query(40), 2);
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof(info);
  info.lpVerb = VerbFromOffset(1);
  EXPECT_EQ(m_extension->InvokeCommand(&info), S_OK);
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_EQ(Launches()[0].rfind("\\Program Files\\Pembrolite Translator\\mt_wendrel.exe|0|", 0), 0u);
}

}  // namespace
