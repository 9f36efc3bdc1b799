/*
 * Checks buildRequest, which turns a filled SiteForm into the path and query for one engine and
 * one step. Text fields go in as typed. Some directories cut long descriptions and keywords. A
 * text slot with no terminating zero stops at its size. A stored list index outside its table
 * falls back to a fixed entry. The last test covers correctLinkstarCategories, which rewrites the
 * stored LinkStar category words in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "category_tables.h"
#include "engines.h"
#include "requests.h"
#include "site_form.h"

using namespace vorlix;

namespace {

// A small filled form: short values so that each request reads at a glance,
// one blank and one ampersand to show they go in as they stand.
SiteForm filledForm() {
  SiteForm form;
  resetToNewForm(form);
  setText(form, field::url, "http://site.test/");
  setText(form, field::ownerName, "Ann Lee");
  setText(form, field::title, "Rock & Roll");
  setText(form, field::keywords, "kw");
  setText(form, field::phone, "ph");
  setText(form, field::email, "em");
  setText(form, field::address, "ad");
  setText(form, field::description, "de");
  setText(form, field::company, "co");
  setText(form, field::fax, "fx");
  setText(form, field::tollFree, "tf");
  setText(form, field::city, "ci");
  setText(form, field::state, "st");
  setText(form, field::country, "cn");
  setText(form, field::zip, "zp");
  // Each engine's URL field gets "u-" plus the engine's name, so every expected request shows
  // which field it read.
  for (const Engine &engine : kEngines) setText(form, *engine.urlField, (std::string("u-") + engine.name).c_str());
  setText(form, field::yahooCategory, "Arts/Design");
  setText(form, field::category555, "Zoos");
  setText(form, field::mallparkCategory, "(TRAVEL) Yacht Charter");
  setText(form, field::bizwizPassword, "pw");
  // Selection words lie 4 bytes apart. Each BizWiz list and each of the eight LinkStar slots gets
  // its own index, so each shows up as a different entry.
  for (int list = 0; list < 4; ++list) setWord(form, field::bizwizChoice + 4 * list, list);
  for (int slot = 0; slot < 8; ++slot) setWord(form, field::linkstarCategory + 4 * slot, slot);
  // In the expected requests, LinkStar index 26 comes out as ANYUS and InfoHiway index 1 as
  // Albania.
  setWord(form, field::linkstarCountry, 26);
  setWord(form, field::infohiwayCountry, 1);
  return form;
}

// Recipient addresses that the BizWiz request carries in to= and the MallPark request in
// recipient=.
const RequestAddresses kAddresses{"biz@rcpt", "mall@rcpt"};

// One expected request: the engine's index in kEngines, the step within that engine's series, and
// the exact text buildRequest must return.
struct Expected {
  int engine, step;
  const char *request;
};

// 555-1212 (engine 0) has three steps and every other engine one. Blanks and ampersands stay as
// typed here, as in "Ann Lee" and "Rock & Roll".
const Expected kRequests[] = {
    {0, 0, "/cgi-shl/dbml.exe?Template=/maazdocs/addbiz/nextcat.dbm&CategoryOne_required=Zoos&next=one"},
    {0, 1,
     "/cgi-shl/dbml.exe?Template=/maazdocs/addbiz/includes/ck_out.dbm&CategoryOne_required=Zoos"
     "&YourName_required=Ann Lee&YourEmail_required=em&GlobalAC=100&CompanyName=co&NameOfOrg=co&Streetad"
     "&City=ci&StateProvince=st&ZipPostalCode=zp&Country=cn&keywords=kw&Description=de&ContactYesNo=Yes"},
    {0, 2,
     "/cgi-shl/dbml.exe?Template=/maazdocs/addbiz/includes/thanks.dbm&DateTime=CurrentDateTime&CompanyName=co"
     "&URL=u-555-1212&CategoryOne=Zoos&GlobalAC=100&OneAC=&TwoAC=&ThreeAC=&Streetad&City=ci&StateProvince=st"
     "&ZipPostalCode=zp&Country=cn&YourName=Ann Lee&YourEmail=em&ContactYesNo=Yes&keywords=kw&NameOfOrg=co"
     "&Description=de"},
    {1, 0,
     "/fast/add?category=Arts/Design&title=Rock & Roll&url=u-Yahoo&city=ci&state=st&country=cn&comments=de"
     "&name=Ann Lee&email=em&class=Add&pass=1"},
    {2, 0, "/cgi-bin/newurl?q=u-AltaVista"},
    {3, 0, "/cgi/info.cgi?url=u-Excite&MessageType=addsite&path=/query.HTMLBUF&form=1&display=excite"},
    {4, 0, "/addurl.html?newurl=u-HotBot"},
    {5, 0, "/cgi-bin/register?query=u-Lycos"},
    {6, 0, "/cgi-bin/submit?submission=u-OpenText&gentle=gentle"},
    {7, 0, "/cgi-bin/addURL.cgi?URLS=u-WebCrawler"},
    {8, 0,
     "/cgi-bin/rbox/addform.pl?to=biz@rcpt&Subject=Clickit's Add-a-Link&location=/touch/addthnx.htm&from=em"
     "&url=u-BizWiz&ContentofURL=de&PULSEService=Access Business Online &category=Manufacturing, Design, "
     "Engineering&category=Finances&category=Trade Policy&category=Chemicals&business=y&consumer=y&direct=y"
     "&classified=y&KeyWords=kw&firstname=Ann Lee&lastname=Ann Lee&title=Rock & Roll&company=co&address=ad"
     "&city=ci&state=st&country=cn&zip=zp&tel=ph&fax=fx&correction=pw"},
    {9, 0,
     "/homepage?title=Rock & Roll&url=u-InfoSpace&keywords=kw&org=co&city=ci&state=st&country=cn&name=Ann Lee"
     "&name=Ann Lee&email=em&descrip=de"},
    {10, 0,
     "/linkstar/bin/submit-ecard?SUBMIT_newid=Submit anyway&C_ADDRESS1=ad&C_ADDRESS2=  &C_CATEGORY=  ,BUSI-ACCT,"
     "BUSI-BANK,BUSI-CONF,BUSI-CSLT,BUSI-EMPL,BUSI-FINA,BUSI-INSU&C_CITY=ci&C_COMPANY=co&C_COUNTRY=ANYUS"
     "&C_DESC=de&C_EMAIL=em&C_FAX=fx&C_HOME=u-LinkStar&C_ID=&C_MAINT=em&C_NAME=Ann Lee&C_NAMET=Rock & Roll"
     "&C_ORIGIN=VORLIX&C_PHONE=ph&C_STATE=st&C_TOLL=tf&C_ZIP=zp&MODE=&SUBMIT=yes&form=ecard"},
    {11, 0, "/AddURL?url=u-Infoseek"},
    {12, 0,
     "/cgi-bin/submph22.pl?&company=co&site=Rock & Roll&description=de&url=u-MallPark&keywords=kw&sendto=em"
     "&company=co&name=Ann Lee&city=ci&state=st&country=cn&mallname=(TRAVEL) Yacht Charter&recipient=mall@rcpt"
     "&subject=Sample Form"},
    {13, 0,
     "/docs/addlist.cgi?name=Ann Lee&email=em&form=webupdate &url=u-InfoHiway&pname=Rock & Roll&desc=de&keyw=kw"
     "&city=ci&state=st&country=Albania&wr=w&alert=been here done that"},
    {14, 0, "/cgibin/zyview.cgi/D=newlinks/V=add_commit?URL=u-LinkMonster&TITLE=Rock & Roll&DESCRIPTION=de"},
};

TEST(Requests, EachEngineBuildsItsRequestFromTheForm) {
  const SiteForm form = filledForm();
  for (const Expected &expected : kRequests)
    EXPECT_EQ(buildRequest(expected.engine, expected.step, form, kAddresses), expected.request)
        << kEngines[expected.engine].name << " step " << expected.step;
  // requestCount gives the number of steps: 3 for 555-1212, 1 for LinkMonster.
  EXPECT_EQ(requestCount(0), 3);
  EXPECT_EQ(requestCount(14), 1);
}

// Returns the text between the first "from" and the next "to" after it, or "<missing>" when "from"
// is absent. With no "to", find gives npos, so substr takes the rest of the text.
std::string between(const std::string &text, const std::string &from, const std::string &to) {
  const size_t start = text.find(from);
  if (start == std::string::npos) return "<missing>";
  const size_t begin = start + from.size();
  return text.substr(begin, text.find(to, begin) - begin);
}

TEST(Requests, LongFieldsAreCutWhereTheDirectoryWantsIt) {
  SiteForm form = filledForm();
  std::string description;
  // Sixty words "w0 " to "w59 " give a description of 60 blanks. Text before "w50 " holds exactly
  // 50 blanks, the cut LinkStar expects.
  for (int word = 0; word < 60; ++word) description += "w" + std::to_string(word) + " ";
  setText(form, field::description, description.c_str());
  // 100 keywords bytes, past the 64 that some requests keep.
  setText(form, field::keywords, std::string(100, 'k').c_str());

  const std::string linkstar = buildRequest(10, 0, form, kAddresses);
  EXPECT_EQ(between(linkstar, "&C_DESC=", "&C_EMAIL="), description.substr(0, description.find("w50 ")))
      << "cut after the 50th blank, the blank included";

  const std::string yahoo = buildRequest(1, 0, form, kAddresses);
  // Yahoo's comments and the last 555-1212 step's keywords and Description keep only the first 64
  // bytes.
  EXPECT_EQ(between(yahoo, "&comments=", "&name="), description.substr(0, 64));
  const std::string last555 = buildRequest(0, 2, form, kAddresses);
  EXPECT_EQ(between(last555, "&keywords=", "&NameOfOrg="), std::string(64, 'k'));
  // Description is the last field of that request, so the text after "&Description=" (13 bytes)
  // runs to the end.
  EXPECT_EQ(last555.substr(last555.find("&Description=") + 13), description.substr(0, 64));
  // The second 555-1212 request carries them whole.
  EXPECT_EQ(between(buildRequest(0, 1, form, kAddresses), "&keywords=", "&Description="), std::string(100, 'k'));
}

TEST(Requests, FieldWithoutTerminatorStopsAtItsSlot) {
  SiteForm form = filledForm();
  // Fills the whole HotBot URL slot with no zero byte. The request must stop at the slot's 128
  // bytes and not run into the next field.
  std::memset(text(form, field::urlHotBot), 'h', field::urlHotBot.size);
  EXPECT_EQ(buildRequest(4, 0, form, kAddresses), "/addurl.html?newurl=" + std::string(128, 'h'));
}

// One case: the word stored at offset, the engine whose request shows it, and the text expected
// between from and to.
struct IndexCase {
  const char *what;
  int offset;
  int32_t stored;
  int engine;
  const char *from, *to, *expected;
};

// Indexes read from a project file are checked against their tables; out of
// range they count as the first entry (the second for BizWiz).
const IndexCase kIndexCases[] = {
    {"LinkStar category -1", field::linkstarCategory, -1, 10, "&C_CATEGORY=", ",", "  "},
    {"LinkStar category past the table", field::linkstarCategory, 200, 10, "&C_CATEGORY=", ",", "  "},
    {"LinkStar last category", field::linkstarCategory, 172, 10, "&C_CATEGORY=", ",", "TRAN-0000"},
    {"LinkStar country past the table", field::linkstarCountry, 28, 10, "&C_COUNTRY=ANY", "&", "AR"},
    {"LinkStar country -1", field::linkstarCountry, -1, 10, "&C_COUNTRY=ANY", "&", "AR"},
    {"InfoHiway country past the table", field::infohiwayCountry, 234, 13, "&country=", "&", "Afghanistan"},
    {"InfoHiway last country", field::infohiwayCountry, 233, 13, "&country=", "&", "Zimbabwe"},
    {"BizWiz first list -1", field::bizwizChoice, -1, 8, "&PULSEService=", "&category=Technology",
     "Executive Job Search & Recruiting "},
    {"BizWiz first list past the table", field::bizwizChoice, 26, 8, "&PULSEService=", "&category=Technology",
     "Executive Job Search & Recruiting "},
    {"BizWiz last entry leaves no Pulse", field::bizwizChoice, 25, 8, "&PULSEService=", "&category=NewsRoom Plus", ""},
    {"BizWiz fourth list past the table", field::bizwizChoice + 12, 19, 8,
     "&category=Trade Policy&category=", "&business=", "Manufactured Goods"},
};

TEST(Requests, StoredIndexesAreCheckedAgainstTheirTables) {
  for (const IndexCase &c : kIndexCases) {
    // Each case starts from a fresh filled form, so only one stored word differs from filledForm.
    SiteForm form = filledForm();
    setWord(form, c.offset, c.stored);
    EXPECT_EQ(between(buildRequest(c.engine, 0, form, kAddresses), c.from, c.to), c.expected) << c.what;
  }
}

TEST(Requests, BizWizFlagsSendNWhenTicked) {
  SiteForm form = filledForm();
  // A word of 1 in a BizWiz flag sends "n". The untouched consumer and direct flags still send
  // "y".
  setWord(form, field::bizwizBusiness, 1);
  setWord(form, field::bizwizClassified, 1);
  const std::string request = buildRequest(8, 0, form, kAddresses);
  EXPECT_NE(request.find("&business=n&consumer=y&direct=y&classified=n&"), std::string::npos) << request;
}

TEST(Requests, LinkStarCorrectionStoresZeroForWordsAbove256) {
  SiteForm form = filledForm();
  // Words above 256 and negative words become 0, while 0 to 256 stay. So -1, 257 and 100000 become
  // 0, and 256, 172 and 200 are kept.
  const int32_t stored[8] = {-1, 256, 257, 172, 200, 0, 5, 100000};
  const int32_t corrected[8] = {0, 256, 0, 172, 200, 0, 5, 0};
  for (int slot = 0; slot < 8; ++slot) setWord(form, field::linkstarCategory + 4 * slot, stored[slot]);
  correctLinkstarCategories(form);
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(word(form, field::linkstarCategory + 4 * slot), corrected[slot]);
}

}  // namespace
