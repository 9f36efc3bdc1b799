// Reading resource scripts: a small preprocessor (#include, #define and the
// conditionals), the tokens of the script, and the integer expressions of
// styles and ids. Headers (.h) contribute only their #define lines, the way
// resource compilers treat them.
#ifndef VRX_RC_SCRIPT_H
#define VRX_RC_SCRIPT_H

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct Token {
  enum Kind { Identifier, Number, String, Punct, End } kind = End;
  std::string text;    // identifier, string contents or punctuation
  uint32_t value = 0;  // numbers
  std::string where;   // "file:line"
};

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Script {
 public:
  explicit Script(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {}
  // Preprocesses `path` (and what it includes) into tokens. Files whose
  // name ends in ".h" only define macros.
  void load(const std::string &path);
  // Every file that was read, for the build's dependency list.
  const std::set<std::string> &filesRead() const { return filesRead_; }
  void noteFile(const std::string &path) { filesRead_.insert(path); }
  // Looks a quoted file name up beside the script, then in the include folders.
  std::string locate(const std::string &name, const std::string &besideFile) const;

  // Token access for the statement parser.
  const Token &peek(size_t ahead = 0) const;
  Token next();
  bool atEnd() const { return position_ >= tokens_.size(); }
  bool acceptPunct(char c);
  void expectPunct(char c);
  bool acceptWord(const char *word);  // case-insensitive identifier
  std::string expectString();
  [[noreturn]] void fail(const std::string &message) const;

  // An integer expression: numbers, macros, | & ^ + - * / << >>, ~, NOT
  // (which clears bits from what stands before it, and from the defaults of
  // a control: those bits land in `clearedBits`) and parentheses.
  uint32_t expression(uint32_t *clearedBits = nullptr);
  // The numeric value of a macro name, if it is one.
  std::optional<uint32_t> macroValue(const std::string &name) const;

 private:
  void processFile(const std::string &path, bool macrosOnly);
  void directive(const std::string &line, const std::string &file, int lineNumber, bool macrosOnly,
                 std::vector<bool> &active);
  std::vector<Token> tokenize(const std::string &text, const std::string &where) const;
  uint32_t evaluate(const std::vector<Token> &tokens, size_t &pos, int depth, bool preprocessor,
                    uint32_t *clearedBits = nullptr) const;
  uint32_t evaluateMacro(const std::string &name, int depth) const;

  std::vector<std::string> includeDirs_;
  std::set<std::string> filesRead_;
  std::map<std::string, std::vector<Token>> macros_;
  std::vector<Token> tokens_;
  size_t position_ = 0;
};

}  // namespace rc

#endif
