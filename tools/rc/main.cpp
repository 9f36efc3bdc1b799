// The resource compiler: reads a resource script and writes a C++ file that
// holds the compiled resources and registers them with the module of the
// binary it is linked into.
//   vrx_rc SCRIPT.rc OUTPUT.cpp [-I FOLDER]... [--depfile FILE]
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "resource.h"

namespace rc {

// Number: an ordinal. String: an upper-cased name. Identifier with a macro value: that value as a
// 16-bit ordinal. Any other identifier: an upper-cased name.
ResourceId readResourceId(Script &script) {
  const Token token = script.next();
  auto upper = [](std::string text) {
    for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  if (token.kind == Token::Number) return {true, static_cast<uint16_t>(token.value), {}};
  if (token.kind == Token::String) return {false, 0, upper(token.text)};
  if (token.kind == Token::Identifier) {
    if (auto value = script.macroValue(token.text)) return {true, static_cast<uint16_t>(*value), {}};
    return {false, 0, upper(token.text)};
  }
  script.fail("expected a resource name");
}

namespace {

// Memory options are accepted and ignored; the loop body is empty because each accept consumes its
// word.
void skipMemoryOptions(Script &script) {
  while (script.acceptWord("PRELOAD") || script.acceptWord("LOADONCALL") || script.acceptWord("MOVEABLE") ||
         script.acceptWord("FIXED") || script.acceptWord("DISCARDABLE") || script.acceptWord("PURE") ||
         script.acceptWord("IMPURE")) {
  }
}

// Each statement is an optional LANGUAGE line, or a name, a type keyword, optional memory options,
// and that type's body. Image ids start at 1 for the whole script.
std::vector<Resource> compileScript(Script &script, const std::string &scriptPath) {
  std::vector<Resource> resources;
  uint16_t nextImageId = 1;
  while (!script.atEnd()) {
    if (script.acceptWord("LANGUAGE")) {
      script.expression();
      script.expectPunct(',');
      script.expression();
      continue;
    }
    ResourceId name = readResourceId(script);
    // The type is matched without regard to case, and only as an identifier, so a quoted "DIALOG"
    // is rejected.
    const Token type = script.next();
    std::string keyword = type.text;
    for (char &c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    skipMemoryOptions(script);
    if (type.kind == Token::Identifier && (keyword == "DIALOG" || keyword == "DIALOGEX")) {
      resources.push_back(compileDialog(script, name, keyword == "DIALOGEX"));
    } else if (type.kind == Token::Identifier && keyword == "MENU") {
      resources.push_back(compileMenu(script, name));
    } else if (type.kind == Token::Identifier && (keyword == "BITMAP" || keyword == "ICON" || keyword == "CURSOR")) {
      // The image file may be quoted or a bare token; locate returns an empty path when it cannot
      // find it.
      std::string file = script.peek().kind == Token::String ? script.expectString() : script.next().text;
      std::string path = script.locate(file, scriptPath);
      if (path.empty()) script.fail("cannot find " + file);
      script.noteFile(path);
      uint16_t typeId = keyword == "BITMAP" ? kBitmap : keyword == "ICON" ? kIcon : kCursor;
      compileImageFile(script, name, typeId, path, nextImageId, resources);
    } else {
      script.fail("unknown resource statement");
    }
  }
  return resources;
}

// Escapes only quotes and backslashes.
std::string quoted(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Writes one byte array per resource, a table naming each by type and name, and a load-time
// constructor that registers the table.
std::string emit(const std::vector<Resource> &resources) {
  std::ostringstream out;
  out << "// Compiled resources, written by the resource compiler.\n"
         "#include <winlayer/resources.h>\n\nnamespace {\n\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    // alignas(4) lets offsets aligned within a template, such as dialog items, stay aligned in
    // memory.
    out << "alignas(4) const unsigned char resource" << i << "[] = {";
    const auto &data = resources[i].data;
    for (size_t b = 0; b < data.size(); ++b) {
      if (b > 0) out << ',';
      if (b % 24 == 0) out << "\n  ";
      out << static_cast<unsigned>(data[b]);
    }
    // An array with no values is not valid C++, so a lone 0 stands in while the table still
    // records size 0.
    if (data.empty()) out << "0";
    out << "};\n";
  }
  out << "\nconst WinLayerResource resources[] = {\n";
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource &r = resources[i];
    // A numeric type or name is written as nullptr plus its number; a named one as its quoted
    // name.
    out << "  {" << (r.type.numeric ? "nullptr" : quoted(r.type.name)) << ", " << r.type.number << ", "
        << (r.name.numeric ? "nullptr" : quoted(r.name.name)) << ", " << r.name.number << ", resource" << i << ", "
        << r.data.size() << "},\n";
  }
  // Same reason: the table needs one row, but the count passed at registration stays 0.
  if (resources.empty()) out << "  {nullptr, 0, nullptr, 0, nullptr, 0},\n";
  // The constructor attribute runs the registration when the binary is loaded, before main.
  out << "};\n\n__attribute__((constructor)) void registerCompiledResources() {\n"
      << "  WinLayerAddResources(resources, " << resources.size() << ");\n}\n\n}  // namespace\n";
  return out.str();
}

}  // namespace
}  // namespace rc

int main(int argc, char **argv) {
  std::string input, output, depfile;
  std::vector<std::string> includeDirs;
  // Accepts "-I FOLDER" or "-IFOLDER" and "--depfile FILE"; the first two other arguments are the
  // input and output, and any third is an error.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-I" && i + 1 < argc)
      includeDirs.push_back(argv[++i]);
    else if (arg.rfind("-I", 0) == 0 && arg.size() > 2)
      includeDirs.push_back(arg.substr(2));
    else if (arg == "--depfile" && i + 1 < argc)
      depfile = argv[++i];
    else if (input.empty())
      input = arg;
    else if (output.empty())
      output = arg;
    else {
      std::fprintf(stderr, "usage: vrx_rc SCRIPT.rc OUTPUT.cpp [-I FOLDER]... [--depfile FILE]\n");
      return 2;
    }
  }
  if (input.empty() || output.empty()) {
    std::fprintf(stderr, "usage: vrx_rc SCRIPT.rc OUTPUT.cpp [-I FOLDER]... [--depfile FILE]\n");
    return 2;
  }
  try {
    rc::Script script(includeDirs);
    script.load(input);
    // The whole script is compiled before the output is opened, so a ScriptError leaves no output
    // file.
    std::string code = rc::emit(rc::compileScript(script, input));
    std::ofstream(output, std::ios::binary) << code;
    if (!depfile.empty()) {
      // Make-style rule: the output depends on each file the script read, one per continued line.
      std::ofstream deps(depfile);
      deps << output << ":";
      for (const auto &file : script.filesRead()) deps << " \\\n  " << file;
      deps << "\n";
    }
  } catch (const rc::ScriptError &error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
