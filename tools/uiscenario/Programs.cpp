#include "tools/uiscenario/Programs.h"

#include "app/WendrelMain.h"
#include "tools/card/CardProgram.h"
#include "tools/dialogdemo/DialogDemo.h"
#include "tools/editdemo/EditDemo.h"
#include "tools/keypaddemo/KeypadDemo.h"
#include "tools/menusample/MenuSample.h"
#include "tools/panehost/PaneHost.h"
#include "tools/sample/Sample.h"
#include "tools/shelldemo/ShellDemo.h"

namespace {

struct SProgram {
  const char* name;
  ProgramEntry entry;
};
constexpr SProgram kPrograms[] = {
    {"sample", SampleMain},
    {"card", CardMain},
    {"menus", MenuSampleMain},
    {"editdemo", EditDemoMain},
    {"dialogdemo", DialogDemoMain},
    {"shelldemo", ShellDemoMain},
    {"wendrel", WendrelDeviceMain},
    {"panes", PaneHostMain},
    {"keypaddemo", KeypadDemoMain},
};

}  // namespace

ProgramEntry FindProgram(const std::string& name) {
  for (const SProgram& program : kPrograms)
    if (name == program.name)
      return program.entry;
  return nullptr;
}
