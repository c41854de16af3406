// The steps both builds of the installer hook library and the after-reboot
// program Dawnrun share: acting on the install data file, activating
// input methods under a lock, installing the build's fonts, the Dawnrun
// entry of the device's start-up list, restarting the device and reading
// class identifiers.
#pragma once

#include <string>

#include "platform/Types.h"
#include "platform/com/Com.h"

// The named mutex held around an activation of input methods.
inline constexpr char16_t kKbdActivationLock[] = u"{77293B08-13D1-4670-9B2B-2B2BD1EA03D6}";
// The device's uninstall program; its command line is a product name.
inline constexpr char16_t kUninstallProgram[] = u"\\Windows\\unload.exe";
// String resources of a hook library: the class identifiers of the
// package's input methods, 38 characters each written back to back, and
// the font list, "packed=font" pairs parted by ';'.
inline constexpr UINT kInputMethodsString = 1;
inline constexpr UINT kFontListString = 3;
inline constexpr size_t kGuidTextLength = 38;

// Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hexadecimal digits of
// either case) from the first 38 characters of `text`; false for anything
// else (a missing brace, a short text).
bool ParseGuid(const std::u16string& text, CLSID& id);
std::u16string GuidText(REFCLSID id);

// What a caller of ProcessConfigFile adds to the common steps.
struct SConfigSteps {
  // Dawnrun: a Font value adds that font of `fontFolder` to the font table.
  bool fontStep = false;
  std::u16string fontFolder;
};

// Acts on the install data file at `filePath`: nothing when it does not
// open; in uninstall mode (or with an Uninstall value other than "0") it
// starts the uninstall program with the ProductName and does nothing more;
// otherwise the Font step (when asked) and, with a KbdGuid value, the
// activation of the input methods named. Answers 0.
int ProcessConfigFile(const std::u16string& filePath, bool uninstallMode, const SConfigSteps& steps = {});

// The activation: 10 seconds' wait, then under the lock each identifier of
// `ids` that ParseGuid accepts made current in turn, and the input method
// and panel state found before made current again after 100 ms.
void ActivateKeyboards(const std::u16string& ids);

// The font steps of a build.
struct SFontBuild {
  bool arialFace = false;     // "arial.ttf" has the face "Arial"
  bool addToFontTable = false;  // installed fonts join the font table
};
// Installs (or removes) the fonts of string kFontListString of `module`.
void InstallFonts(HMODULE module, bool install, const SFontBuild& build);

// Adds the start-up entry of `installFolder`\Dawnrun.exe after removing an
// earlier one: 1, or 0 when the key "init" cannot be opened.
int RegisterStartupEntry(const std::u16string& installFolder);
void RemoveStartupEntry(const std::u16string& installFolder);

// Asks the device to restart and waits 5 seconds for it. Answers 0.
int RebootDevice();

// The folder without trailing '\'s.
std::u16string FolderWithoutSlash(const std::u16string& folder);
