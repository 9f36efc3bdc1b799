/*
 * Turns a resource script into one flat token list and evaluates the integer expressions found in
 * it. load reads a windows.h, found beside the script or in the include folders, for its macros
 * only, then reads the script itself. processFile strips comments, hands each '#' line to
 * directive and tokenizes every other line into tokens_ when all open conditionals are on. Macros
 * are kept as token lists in macros_ and evaluated only when used, so a macro's value depends on
 * the definitions present at that moment. The statement parser then walks tokens_ through
 * position_ with peek, next, the accept/expect calls and expression, which runs the Evaluator over
 * that same cursor.
 */
#include "script.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace rc {
namespace {

std::string readWhole(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError("cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Only the text is lower-cased, so the suffix must be given in lower case: "RES.H" matches ".h",
// but a suffix of ".H" would never match.
bool endsWith(const std::string &text, const char *suffix) {
  size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
  return true;
}

// With no slash the folder is ".", so an include next to "app.rc" is looked up as "./name".
std::string folderOf(const std::string &path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A file counts as present only if it can be opened for reading, so an unreadable file is treated
// as missing.
bool fileExists(const std::string &path) { return std::ifstream(path).good(); }

// Removes comments and joins continued lines, keeping line numbers.
std::string stripComments(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A string ends at its closing quote or at the end of its line. A backslash copies the next
    // character as it is, so an escaped quote does not close the string and a doubled slash inside
    // it is not taken for a comment.
    if (c == '"') {  // strings keep their slashes
      out += c;
      for (++i; i < text.size() && text[i] != '\n'; ++i) {
        out += text[i];
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
          out += text[++i];
        else if (text[i] == '"')
          break;
      }
      // After a closing quote, i rests on that quote and the loop's increment steps past it.
      continue;
    }
    // The newline itself is kept so that later lines keep their numbers. At the end of the file no
    // newline is added.
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      if (i < text.size()) out += '\n';
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
        if (text[i] == '\n') out += '\n';
      // This steps onto the closing '/', and the loop's increment then moves past it. For an
      // unterminated comment, i ends up at the end of the text instead.
      ++i;
      out += ' ';
      continue;
    }
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      out += ' ';  // the line count of the next directive shifts by one; good enough for messages
      continue;
    }
    // Carriage returns are dropped, so CRLF files split into the same lines as LF files.
    if (c != '\r') out += c;
  }
  return out;
}

}  // namespace

std::string Script::locate(const std::string &name, const std::string &besideFile) const {
  // An absolute name is used as it is, with no folder search. An empty result means not found.
  if (!name.empty() && name[0] == '/') return fileExists(name) ? name : std::string();
  // The script's own folder is searched first, so its header wins over a header of the same name
  // in the include folders.
  std::string beside = folderOf(besideFile) + "/" + name;
  if (fileExists(beside)) return beside;
  for (const auto &dir : includeDirs_)
    if (fileExists(dir + "/" + name)) return dir + "/" + name;
  return {};
}

void Script::load(const std::string &path) {
  // windows.h is read for its macros before the script so that its constants are defined. If it is
  // not found, nothing is read and no error is raised.
  std::string windows = locate("windows.h", path);
  if (!windows.empty()) processFile(windows, true);
  processFile(path, false);
}

void Script::processFile(const std::string &path, bool macrosOnly) {
  // Every processed file is recorded, including headers read only for their macros. This set feeds
  // the dependency list and lets repeated .h includes be skipped.
  filesRead_.insert(path);
  std::istringstream lines(stripComments(readWhole(path)));
  // Each file has its own stack, so a conditional cannot span files, and one still open at the end
  // of the file is simply dropped.
  std::vector<bool> active;  // one entry per open conditional
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    size_t first = line.find_first_not_of(" \t");
    // Directives are handled even in inactive regions so that nesting stays counted. directive
    // decides itself what to skip.
    if (first != std::string::npos && line[first] == '#') {
      directive(line.substr(first + 1), path, lineNumber, macrosOnly, active);
      continue;
    }
    // A line counts only when every open conditional is true. For example, the stack {true, false}
    // suppresses it. Macro-only files never add tokens.
    bool on = true;
    for (bool a : active) on = on && a;
    if (!on || macrosOnly) continue;
    // Each token is tagged "file:line" so that parse errors can point at it.
    auto tokens = tokenize(line, path + ":" + std::to_string(lineNumber));
    tokens_.insert(tokens_.end(), tokens.begin(), tokens.end());
  }
}

void Script::directive(const std::string &line, const std::string &file, int lineNumber, bool macrosOnly,
                       std::vector<bool> &active) {
  const std::string where = file + ":" + std::to_string(lineNumber);
  std::istringstream in(line);
  std::string word;
  in >> word;
  std::string rest;
  std::getline(in, rest);
  // on is the state of the enclosing conditionals, before this directive changes the stack.
  bool on = true;
  for (bool a : active) on = on && a;
  auto condition = [&](bool value) { active.push_back(value); };
  // Only the first word after the directive is tested. The result is pushed even in an inactive
  // region, but lines there stay off because every entry is ANDed.
  if (word == "ifdef" || word == "ifndef") {
    std::istringstream names(rest);
    std::string name;
    names >> name;
    bool defined = macros_.count(name) != 0;
    condition(word == "ifdef" ? defined : !defined);
  } else if (word == "if") {
    auto tokens = tokenize(rest, where);
    size_t pos = 0;
    // In an inactive region, the && short-circuits and false is pushed without evaluating, so
    // undefined names or bad syntax there raise no error.
    condition(on && evaluate(tokens, pos, 0, true) != 0);
  } else if (word == "elif") {
    if (active.empty()) throw ScriptError(where + ": #elif without #if");
    // Good enough for headers: an #elif branch is taken only when the #if was not.
    bool taken = active.back();
    auto tokens = tokenize(rest, where);
    size_t pos = 0;
    active.back() = !taken && evaluate(tokens, pos, 0, true) != 0;
  } else if (word == "else") {
    if (active.empty()) throw ScriptError(where + ": #else without #if");
    active.back() = !active.back();
  } else if (word == "endif") {
    if (active.empty()) throw ScriptError(where + ": #endif without #if");
    active.pop_back();
  } else if (!on) {
    return;
  } else if (word == "define") {
    std::istringstream body(rest);
    std::string name;
    body >> name;
    // Only a '(' inside the first word marks a function-like macro. "#define F(x) ..." is skipped,
    // but "#define F (x)" defines F as "(x)".
    if (name.empty() || name.find('(') != std::string::npos) return;  // function-like macros are not ours
    std::string value;
    std::getline(body, value);
    // The body is stored as tokens, not evaluated now. An empty body gives an empty list: #ifdef
    // still sees the macro, but evaluating it throws and macroValue returns nothing.
    macros_[name] = tokenize(value, where);
  } else if (word == "undef") {
    std::istringstream names(rest);
    std::string name;
    names >> name;
    macros_.erase(name);
  } else if (word == "include") {
    // Whichever comes first, a quote or '<', decides which character closes the name.
    size_t open = rest.find_first_of("\"<");
    if (open == std::string::npos) throw ScriptError(where + ": bad #include");
    char close = rest[open] == '"' ? '"' : '>';
    size_t end = rest.find(close, open + 1);
    if (end == std::string::npos) throw ScriptError(where + ": bad #include");
    std::string name = rest.substr(open + 1, end - open - 1);
    std::string found = locate(name, file);
    if (found.empty()) {
      // System headers of other toolchains (winres.h, afxres.h) add nothing we need.
      if (close == '>') return;
      throw ScriptError(where + ": cannot find " + name);
    }
    // A header already read is skipped. Other included files, such as another script, are read
    // again on each include.
    if (filesRead_.count(found) && endsWith(found, ".h")) return;  // headers are guarded anyway
    // An included header contributes macros only. A non-header inherits macrosOnly from its
    // includer, so nothing reached through windows.h or a header adds tokens.
    processFile(found, macrosOnly || endsWith(found, ".h"));
  }
  // #pragma, #error in inactive parts and the like are ignored.
}

std::vector<Token> Script::tokenize(const std::string &text, const std::string &where) const {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    Token token;
    token.where = where;
    // The L prefix is dropped, so L"x" and "x" give the same token.
    if (c == 'L' && i + 1 < text.size() && text[i + 1] == '"') c = static_cast<unsigned char>(text[++i]);
    if (c == '"') {
      token.kind = Token::String;
      for (++i; i < text.size(); ++i) {
        char s = text[i];
        if (s == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {  // "" stands for one quote
            token.text += '"';
            ++i;
            continue;
          }
          break;
        }
        // Unknown escapes keep the character after the backslash, so two backslashes give one.
        // Only a single '0' is read for \0, so "\012" gives a NUL followed by "12".
        if (s == '\\' && i + 1 < text.size()) {
          char e = text[++i];
          switch (e) {
            case 'n': token.text += '\n'; break;
            case 'r': token.text += '\r'; break;
            case 't': token.text += '\t'; break;
            case 'a': token.text += '\b'; break;  // the resource compilers' own meaning
            case '0': token.text += '\0'; break;
            default: token.text += e;
          }
          continue;
        }
        token.text += s;
      }
      // The loop ran out of text without finding a closing quote.
      if (i >= text.size()) throw ScriptError(where + ": unterminated string");
      ++i;
    } else if (std::isdigit(c)) {
      token.kind = Token::Number;
      // All letters and digits are taken, so "0x1Fu" is one literal. Suffix letters are then
      // stripped, and base 0 reads "0x" as hex and a leading 0 as octal ("010" is 8). The value is
      // cut to 32 bits.
      size_t end = i;
      while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
      std::string literal = text.substr(i, end - i);
      while (!literal.empty() && std::strchr("lLuU", literal.back())) literal.pop_back();
      char *stop = nullptr;
      unsigned long long value = std::strtoull(literal.c_str(), &stop, 0);
      // Text left over after the number, as in "12ab", is rejected.
      if (stop == nullptr || *stop != '\0') throw ScriptError(where + ": bad number " + literal);
      token.value = static_cast<uint32_t>(value);
      token.text = literal;
      i = end;
    } else if (std::isalpha(c) || c == '_') {
      token.kind = Token::Identifier;
      size_t end = i;
      // '.' and '\' are allowed in identifiers, so an unquoted file name such as res\app.ico is
      // one token.
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' ||
                                   text[end] == '.' || text[end] == '\\'))
        ++end;
      token.text = text.substr(i, end - i);
      i = end;
    } else {
      token.kind = Token::Punct;
      // Two-character operators are tried on top of the single character. Any other byte,
      // including a non-ASCII one, becomes a one-character punctuation token.
      static const char *const pairs[] = {"<<", ">>", "&&", "||", "==", "!=", "<=", ">="};
      token.text = std::string(1, static_cast<char>(c));
      for (const char *pair : pairs)
        if (text.compare(i, 2, pair) == 0) token.text = pair;
      i += token.text.size();
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

const Token &Script::peek(size_t ahead) const {
  // Reading past the end gives a shared End token with empty text and location. fail then falls
  // back to the last token's location.
  static const Token end{};
  return position_ + ahead < tokens_.size() ? tokens_[position_ + ahead] : end;
}

Token Script::next() {
  if (atEnd()) fail("unexpected end of script");
  return tokens_[position_++];
}

bool Script::acceptPunct(char c) {
  const Token &token = peek();
  if (token.kind == Token::Punct && token.text.size() == 1 && token.text[0] == c) {
    ++position_;
    return true;
  }
  return false;
}

void Script::expectPunct(char c) {
  if (!acceptPunct(c)) fail(std::string("expected '") + c + "'");
}

bool Script::acceptWord(const char *word) {
  const Token &token = peek();
  // word is compared with the upper-cased token, so it must be passed in upper case:
  // acceptWord("BEGIN") matches "begin".
  if (token.kind != Token::Identifier || token.text.size() != std::strlen(word)) return false;
  for (size_t i = 0; i < token.text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(token.text[i])) != word[i]) return false;
  ++position_;
  return true;
}

std::string Script::expectString() {
  if (peek().kind != Token::String) fail("expected a string");
  return next().text;
}

void Script::fail(const std::string &message) const {
  const Token &token = peek();
  std::string where = token.where.empty() ? (tokens_.empty() ? "" : tokens_.back().where) : token.where;
  throw ScriptError(where + ": " + message + (token.text.empty() ? "" : " near '" + token.text + "'"));
}

// The result is empty both when the name is not defined and when its body does not evaluate, for
// example a string or recursion that goes too deep.
std::optional<uint32_t> Script::macroValue(const std::string &name) const {
  if (macros_.count(name) == 0) return std::nullopt;
  try {
    return evaluateMacro(name, 0);
  } catch (const ScriptError &) {
    return std::nullopt;
  }
}

uint32_t Script::evaluateMacro(const std::string &name, int depth) const {
  auto found = macros_.find(name);
  // The depth bound stops self-referring macros. With "#define A A+1", each nested lookup of A
  // adds one level, and the lookup at depth 33 throws.
  if (found == macros_.end() || depth > 32) throw ScriptError("'" + name + "' is not a number");
  size_t pos = 0;
  uint32_t value = evaluate(found->second, pos, depth + 1, false);
  // The whole body must be used up, so "#define X 1 2" is not a number.
  if (pos != found->second.size()) throw ScriptError("'" + name + "' is not a number");
  return value;
}

namespace {

// A recursive-descent parser with one method per precedence level, from logicalOr (lowest) down to
// primary. All arithmetic wraps as unsigned 32-bit values. pos is a reference, so the caller's
// cursor advances with it.
struct Evaluator {
  const std::vector<Token> &tokens;
  size_t &pos;
  bool preprocessor;
  const std::function<uint32_t(const std::string &)> &macro;
  const std::function<bool(const std::string &)> &isDefined;
  // Collects the operands of every NOT in the expression. evaluate clears these bits from the
  // result.
  uint32_t notMask = 0;

  bool isPunct(const char *text) const {
    return pos < tokens.size() && tokens[pos].kind == Token::Punct && tokens[pos].text == text;
  }
  bool accept(const char *text) {
    if (!isPunct(text)) return false;
    ++pos;
    return true;
  }
  [[noreturn]] void fail(const char *what) const {
    throw ScriptError((pos < tokens.size() ? tokens[pos].where + ": " : std::string()) + what);
  }

  uint32_t primary() {
    if (pos >= tokens.size()) fail("expected a value");
    const Token &token = tokens[pos];
    if (accept("(")) {
      uint32_t value = logicalOr();
      if (!accept(")")) fail("expected ')'");
      return value;
    }
    // Negation wraps, so -1 gives 0xFFFFFFFF.
    if (accept("-")) return 0u - primary();
    if (accept("+")) return primary();
    if (accept("~")) return ~primary();
    if (accept("!")) return primary() == 0;
    if (token.kind == Token::Number) {
      ++pos;
      return token.value;
    }
    if (token.kind == Token::Identifier) {
      ++pos;
      // NOT x adds 0 where it stands and records x in notMask, wherever it appears. So 7 | NOT 2
      // yields 7 with a mask of 2, and evaluate returns 5.
      if (token.text == "NOT" || token.text == "not") {
        notMask |= primary();
        return 0;
      }
      // defined is accepted both with and without parentheses.
      if (preprocessor && token.text == "defined") {
        bool parens = accept("(");
        if (pos >= tokens.size() || tokens[pos].kind != Token::Identifier) fail("expected a name");
        bool result = isDefined(tokens[pos++].text);
        if (parens && !accept(")")) fail("expected ')'");
        return result;
      }
      // In #if an undefined name counts as 0. Elsewhere an undefined name throws through
      // evaluateMacro.
      if (preprocessor && !isDefined(token.text)) return 0;
      return macro(token.text);
    }
    fail("expected a value");
  }
  uint32_t product() {
    uint32_t value = primary();
    for (;;) {
      if (accept("*"))
        value *= primary();
      else if (accept("/")) {
        uint32_t d = primary();
        // Dividing by zero gives 0 rather than trapping.
        value = d ? value / d : 0;
      } else
        return value;
    }
  }
  uint32_t sum() {
    uint32_t value = product();
    for (;;) {
      if (accept("+"))
        value += product();
      else if (accept("-"))
        value -= product();
      else
        return value;
    }
  }
  uint32_t shift() {
    uint32_t value = sum();
    for (;;) {
      if (accept("<<"))
        value <<= (sum() & 31);
      else if (accept(">>"))
        value >>= (sum() & 31);
      else
        return value;
    }
  }
  uint32_t compare() {
    uint32_t value = shift();
    for (;;) {
      if (accept("=="))
        value = value == shift();
      else if (accept("!="))
        value = value != shift();
      else if (accept("<="))
        value = static_cast<int32_t>(value) <= static_cast<int32_t>(shift());
      else if (accept(">="))
        value = static_cast<int32_t>(value) >= static_cast<int32_t>(shift());
      else if (accept("<"))
        value = static_cast<int32_t>(value) < static_cast<int32_t>(shift());
      else if (accept(">"))
        value = static_cast<int32_t>(value) > static_cast<int32_t>(shift());
      else
        return value;
    }
  }
  uint32_t bitAnd() {
    uint32_t value = compare();
    while (accept("&")) value &= compare();
    return value;
  }
  uint32_t bitXor() {
    uint32_t value = bitAnd();
    while (accept("^")) value ^= bitAnd();
    return value;
  }
  uint32_t bitOr() {
    uint32_t value = bitXor();
    while (accept("|")) value |= bitXor();
    return value;
  }
  uint32_t logicalAnd() {
    uint32_t value = bitOr();
    while (accept("&&")) value = (bitOr() != 0) && value;
    return value;
  }
  uint32_t logicalOr() {
    uint32_t value = logicalAnd();
    while (accept("||")) value = (logicalAnd() != 0) || value;
    return value;
  }
};

}  // namespace

uint32_t Script::evaluate(const std::vector<Token> &tokens, size_t &pos, int depth, bool preprocessor,
                          uint32_t *clearedBits) const {
  // Macro lookups pass the current depth on, so the recursion bound in evaluateMacro applies
  // across nested macros.
  std::function<uint32_t(const std::string &)> macro = [&](const std::string &name) {
    return evaluateMacro(name, depth);
  };
  std::function<bool(const std::string &)> isDefined = [&](const std::string &name) {
    return macros_.count(name) != 0;
  };
  Evaluator evaluator{tokens, pos, preprocessor, macro, isDefined};
  uint32_t value = evaluator.logicalOr();
  if (clearedBits != nullptr) *clearedBits = evaluator.notMask;
  // clearedBits receives the NOT mask so the caller can also clear those bits from a control's
  // defaults.
  return value & ~evaluator.notMask;
}

// Reads from the script's own tokens and advances position_, stopping at the first token that
// cannot continue the expression, such as a comma.
uint32_t Script::expression(uint32_t *clearedBits) { return evaluate(tokens_, position_, 0, false, clearedBits); }

}  // namespace rc
