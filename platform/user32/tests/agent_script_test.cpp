// Reading scripts of a person's steps: what a line means, and the line named
// when it cannot be read.
#include <winlayer/agent_script.h>

#include <gtest/gtest.h>

using winlayer::agent::parseScript;
using winlayer::agent::ScriptStep;

TEST(AgentScript, StepsKeepTheirLineQuotedWordsAndControlIds) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(
      parseScript("# a tour\n\nwait \"Main  window\"  # first\r\n"
                  "type #1017 \"say \\\"hi\\\"\\r\\n\\tnow\\\\\"\nexpect #12 has part\nclose\n",
                  steps, error))
      << error;
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].verb, "wait");
  EXPECT_EQ(steps[0].words, (std::vector<std::string>{"Main  window"}));
  EXPECT_EQ(steps[0].source, "wait \"Main  window\"  # first");
  EXPECT_EQ(steps[1].words, (std::vector<std::string>{"#1017", "say \"hi\"\r\n\tnow\\"}));
  EXPECT_EQ(steps[2].words, (std::vector<std::string>{"#12", "has", "part"}));
  EXPECT_TRUE(steps[3].words.empty());
}

TEST(AgentScript, ALineThatCannotBeReadIsNamed) {
  const struct {
    const char *text;
    const char *error;
  } cases[] = {
      {"wait A\nfly away\n", "line 2: unknown step \"fly\""},
      {"click \"OK\n", "line 1: a quoted word is not closed"},
      {"\ntype #1017\n", "line 2: \"type\" takes 2 words"},
      {"answer\n", "line 1: \"answer\" takes 1 to 2 words"},
      {"close now\n", "line 1: \"close\" takes 0 words"},
      {"expect #1 is text\n", "line 1: expect CONTROL has TEXT"},
  };
  for (const auto &bad : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(parseScript(bad.text, steps, error)) << bad.text;
    EXPECT_EQ(error, bad.error) << bad.text;
  }
}
