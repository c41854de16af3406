// Registry scripts: the text a server carries as its REGISTRY resource to
// register and unregister itself.
//
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove {00000000-0000-0000-0000-000000000000} = s 'A class'
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Apartment'
//         }
//       }
//     }
//     Delete 'Old name'
//   }
//
// A script is a list of roots (HKCR, HKCU, HKLM, HKU or their long names)
// each with a block of keys. A key is a name (a word, or text in single
// quotes with '' for a quote), optionally marked NoRemove, ForceRemove or
// Delete, optionally '=' and its default value, optionally a block of its
// own keys and values. A value is "val name = s 'text'" or
// "val name = d 'number'" (decimal or 0x hexadecimal, 32 bits). In every
// name and text %MODULE% stands for the module's path and %% for '%'.
//
// Registering creates each key (a ForceRemove key is removed whole first,
// a Delete key is removed and nothing more) and sets its values.
// Unregistering goes the other way: a ForceRemove key is removed whole, a
// NoRemove key stays (its values named by the script go, its keys are
// unregistered in turn), a plain key loses the values the script names
// and is removed when nothing is left in it; Delete keys are passed over.
// Names hold no '\'. A script that does not parse changes nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/Types.h"
#include "platform/com/ComErrors.h"

class CRegistryScript {
public:
  // Reads a script; false (and the script empty) when it does not parse.
  // modulePath replaces %MODULE%.
  bool Parse(const std::u16string& text, const std::u16string& modulePath);
  // Bytes of a resource: UTF-16LE after the mark FF FE, UTF-8 otherwise.
  bool ParseBytes(const BYTE* bytes, size_t size, const std::u16string& modulePath);

  // S_OK, or the registry's failure as HRESULT_FROM_WIN32 (what was done
  // before it stays); E_FAIL for a script that did not parse.
  HRESULT Register() const;
  HRESULT Unregister() const;

  size_t KeyCount() const;

private:
  enum class EKind { Plain, NoRemove, ForceRemove, Delete };
  struct SValue {
    std::u16string name;  // empty: the key's default value
    DWORD type = REG_SZ;
    std::u16string text;
    DWORD number = 0;
  };
  struct SKey {
    std::u16string name;
    EKind kind = EKind::Plain;
    bool hasDefault = false;
    SValue defaultValue;
    std::vector<SValue> values;
    std::vector<SKey> keys;
  };
  struct SRoot {
    HKEY root;
    std::vector<SKey> keys;
  };
  class CParser;

  static LONG RegisterKey(HKEY parent, const SKey& key);
  static LONG UnregisterKey(HKEY parent, const SKey& key);
  static LONG SetValue(HKEY key, const SValue& value);

  std::vector<SRoot> m_roots;
  bool m_parsed = false;
};

// Runs the REGISTRY resource `id` of the module (with the module's path
// for %MODULE%) to register (doRegister TRUE) or unregister it. E_FAIL
// when the resource is missing or does not parse (nothing changes).
HRESULT UpdateRegistryFromResource(HMODULE module, UINT id, BOOL doRegister);
