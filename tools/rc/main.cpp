// rc: compiles a resource script into a C++ source that carries the
// resources of its module.
//
//   rc [-I FOLDER]... [--depfile FILE] -o OUT.cpp SCRIPT.rc
//
// Errors are printed as "file:line: message"; the exit status is then 1
// (2 for bad arguments).
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/rc/ResourceScript.h"

int main(int argc, char** argv) {
  std::vector<std::string> includes;
  std::string output;
  std::string depfile;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-I" && i + 1 < argc) {
      includes.push_back(argv[++i]);
    } else if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "--depfile" && i + 1 < argc) {
      depfile = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
      script = arg;
    } else {
      std::cerr << "usage: rc [-I FOLDER]... [--depfile FILE] -o OUT.cpp SCRIPT.rc\n";
      return 2;
    }
  }
  if (output.empty() || script.empty()) {
    std::cerr << "usage: rc [-I FOLDER]... [--depfile FILE] -o OUT.cpp SCRIPT.rc\n";
    return 2;
  }
  CResourceScript compiler(includes);
  if (!compiler.CompileFile(script)) {
    std::cerr << compiler.Error() << "\n";
    return 1;
  }
  const std::string source = WriteResourceSource(WriteResourceBlob(compiler.Resources()), script);
  std::ofstream out(output, std::ios::binary);
  out << source;
  if (!out) {
    std::cerr << output << ": cannot write\n";
    return 1;
  }
  if (!depfile.empty()) {
    std::ofstream deps(depfile);
    deps << output << ":";
    for (const std::string& file : compiler.FilesRead())
      deps << " " << file;
    deps << "\n";
  }
  return 0;
}
