/*
 * Unit tests of vrx::ConsoleLog. They cover appending while reports fit, dropping the oldest whole
 * reports when the log is full, cutting a report longer than the log, and resizing. A capacity of
 * n leaves room for n - 1 characters.
 */
#include "Consolelog.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// A report of `length` characters that starts with the same blank-line prefix the console's
// reports use.
std::string report(char fill, size_t length) { return "\r\n\r\n" + std::string(length - 4, fill); }
}  // namespace

TEST(ConsoleLog, ReportsAccumulateWhileTheyFit) {
  vrx::ConsoleLog log;
  log.open(32);
  log.reset("banner\r\n");
  log.append(report('a', 10));
  EXPECT_EQ(std::string(log.text()), "banner\r\n" + report('a', 10));
}

TEST(ConsoleLog, AFullLogDropsItsOldestReportsWholeAndKeepsTheNewest) {
  vrx::ConsoleLog log;
  log.open(31);  // room for 30 characters
  log.append(report('a', 10));
  log.append(report('b', 10));
  log.append(report('c', 10));
  EXPECT_EQ(log.length(), 30u);
  // 30 + 12 exceeds 30. Dropping 'a' leaves 20 + 12 = 32, still too many, and dropping 'b' leaves
  // 10 + 12 = 22.
  log.append(report('d', 12));  // needs 12 more: the two oldest reports go
  EXPECT_EQ(std::string(log.text()), report('c', 10) + report('d', 12));
  EXPECT_LE(log.length(), log.capacity() - 1);
}

TEST(ConsoleLog, AReportLongerThanTheLogKeepsItsBeginning) {
  vrx::ConsoleLog log;
  log.open(21);
  log.append(report('a', 8));
  const std::string huge = report('z', 50);
  log.append(huge);
  EXPECT_EQ(std::string(log.text()), huge.substr(0, 20));
}

TEST(ConsoleLog, ResizingKeepsTheContentOrItsNewestPart) {
  vrx::ConsoleLog log;
  log.open(64);
  log.append(report('a', 10));
  log.append(report('b', 10));
  log.resize(128);
  EXPECT_EQ(log.capacity(), 128u);
  EXPECT_EQ(std::string(log.text()), report('a', 10) + report('b', 10));
  // A capacity of 15 leaves 14 characters, so only the newer 10-character report fits.
  log.resize(15);
  EXPECT_EQ(std::string(log.text()), report('b', 10));
}
