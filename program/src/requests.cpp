/*
 * Turns the site record into the path-and-query string that each directory engine expects, and
 * buildRequest picks the builder by engine number and step. Values come from fieldText and word
 * and are pasted in without escaping. The BizWiz, LinkStar and InfoHiway lookups pass each stored
 * index through checkedIndex, so an out-of-range word selects a fallback entry instead of reading
 * past its table. Only the 555 engine spans several steps, and requestCount tells the caller how
 * many times to call buildRequest.
 */
#include "requests.h"

#include <cstdint>

#include "category_tables.h"
#include "engines.h"

namespace vorlix {

namespace {

// substr keeps a value shorter than `count` whole, so an empty field gives an empty string.
std::string firstCharacters(const SiteForm &form, const TextField &slot, size_t count) {
  return fieldText(form, slot).substr(0, count);
}

// The description up to and including its 50th blank, or all of it.
std::string upToFiftiethBlank(const std::string &description) {
  int blanks = 0;
  // The cut includes the 50th blank itself. With a blank at every odd index, the 50th blank sits
  // at index 99, so the first 100 characters come back; 49 blanks or fewer return the text
  // unchanged.
  for (size_t at = 0; at < description.size(); ++at)
    if (description[at] == ' ' && ++blanks == 50) return description.substr(0, at + 1);
  return description;
}

// A stored index that lies outside its table counts as `fallback`.
int checkedIndex(int32_t index, int size, int fallback) { return index >= 0 && index < size ? index : fallback; }

// Step 0 chooses the category and step 1 sends the full contact form. Any other step value sends
// the closing page, where keywords and description are cut to 64 characters.
std::string request555(int step, const SiteForm &f) {
  const std::string category = fieldText(f, field::category555);
  // The category is read once and goes into all three steps.
  if (step == 0)
    return "/cgi-shl/dbml.exe?Template=/maazdocs/addbiz/nextcat.dbm&CategoryOne_required=" + category + "&next=one";
  if (step == 1)
    return "/cgi-shl/dbml.exe?Template=/maazdocs/addbiz/includes/ck_out.dbm&CategoryOne_required=" + category +
           "&YourName_required=" + fieldText(f, field::ownerName) +
           "&YourEmail_required=" + fieldText(f, field::email) +
           "&GlobalAC=100&CompanyName=" + fieldText(f, field::company) + "&NameOfOrg=" + fieldText(f, field::company) +
           "&Street" + fieldText(f, field::address) + "&City=" + fieldText(f, field::city) +
           "&StateProvince=" + fieldText(f, field::state) + "&ZipPostalCode=" + fieldText(f, field::zip) +
           "&Country=" + fieldText(f, field::country) + "&keywords=" + fieldText(f, field::keywords) +
           "&Description=" + fieldText(f, field::description) + "&ContactYesNo=Yes";
  return "/cgi-shl/dbml.exe?Template=/maazdocs/addbiz/includes/thanks.dbm&DateTime=CurrentDateTime&CompanyName=" +
         fieldText(f, field::company) + "&URL=" + fieldText(f, field::url555) + "&CategoryOne=" + category +
         "&GlobalAC=100&OneAC=&TwoAC=&ThreeAC=&Street" + fieldText(f, field::address) +
         "&City=" + fieldText(f, field::city) + "&StateProvince=" + fieldText(f, field::state) +
         "&ZipPostalCode=" + fieldText(f, field::zip) + "&Country=" + fieldText(f, field::country) +
         "&YourName=" + fieldText(f, field::ownerName) + "&YourEmail=" + fieldText(f, field::email) +
         "&ContactYesNo=Yes&keywords=" + firstCharacters(f, field::keywords, 64) +
         "&NameOfOrg=" + fieldText(f, field::company) + "&Description=" + firstCharacters(f, field::description, 64);
}

// Single request; only the comments parameter is shortened, to the first 64 characters of the
// description.
std::string requestYahoo(const SiteForm &f) {
  return "/fast/add?category=" + fieldText(f, field::yahooCategory) + "&title=" + fieldText(f, field::title) +
         "&url=" + fieldText(f, field::urlYahoo) + "&city=" + fieldText(f, field::city) +
         "&state=" + fieldText(f, field::state) + "&country=" + fieldText(f, field::country) +
         "&comments=" + firstCharacters(f, field::description, 64) + "&name=" + fieldText(f, field::ownerName) +
         "&email=" + fieldText(f, field::email) + "&class=Add&pass=1";
}

// A nonzero word gives "n" and zero gives "y", so a cleared flag word reads as yes.
const char *flagLetter(const SiteForm &f, int offset) { return word(f, offset) != 0 ? "n" : "y"; }

// The choice words lie 4 bytes apart from field::bizwizChoice, and an out-of-range choice becomes
// entry 1 of its list. The first choice also selects the Pulse service, which is left empty when
// it indexes past the Pulse table.
std::string requestBizWiz(const SiteForm &f, const RequestAddresses &addresses) {
  int choice[kBizwizListCount];
  for (int list = 0; list < kBizwizListCount; ++list)
    choice[list] = checkedIndex(word(f, field::bizwizChoice + 4 * list), kBizwizListSizes[list], 1);
  // The Pulse table is one entry shorter than the first list.
  const char *pulse = choice[0] < kPulseCount ? kPulseServices[choice[0]] : "";
  std::string request = "/cgi-bin/rbox/addform.pl?to=" + addresses.bizwizRecipient +
                        "&Subject=Clickit's Add-a-Link&location=/touch/addthnx.htm&from=" + fieldText(f, field::email) +
                        "&url=" + fieldText(f, field::urlBizWiz) + "&ContentofURL=" + fieldText(f, field::description) +
                        "&PULSEService=" + pulse;
  // One category parameter per list, in list order, each taken from the checked choice.
  for (int list = 0; list < kBizwizListCount; ++list)
    request += "&category=" + std::string(kBizwizLists[list][choice[list]]);
  return request + "&business=" + flagLetter(f, field::bizwizBusiness) +
         "&consumer=" + flagLetter(f, field::bizwizConsumer) + "&direct=" + flagLetter(f, field::bizwizDirect) +
         "&classified=" + flagLetter(f, field::bizwizClassified) + "&KeyWords=" + fieldText(f, field::keywords) +
         "&firstname=" + fieldText(f, field::ownerName) + "&lastname=" + fieldText(f, field::ownerName) +
         "&title=" + fieldText(f, field::title) + "&company=" + fieldText(f, field::company) +
         "&address=" + fieldText(f, field::address) + "&city=" + fieldText(f, field::city) +
         "&state=" + fieldText(f, field::state) + "&country=" + fieldText(f, field::country) +
         "&zip=" + fieldText(f, field::zip) + "&tel=" + fieldText(f, field::phone) +
         "&fax=" + fieldText(f, field::fax) + "&correction=" + fieldText(f, field::bizwizPassword);
}

// Keywords and description go in whole, without the cuts the other builders apply.
std::string requestInfoSpace(const SiteForm &f) {
  return "/homepage?title=" + fieldText(f, field::title) + "&url=" + fieldText(f, field::urlInfoSpace) +
         "&keywords=" + fieldText(f, field::keywords) + "&org=" + fieldText(f, field::company) +
         "&city=" + fieldText(f, field::city) + "&state=" + fieldText(f, field::state) +
         "&country=" + fieldText(f, field::country) + "&name=" + fieldText(f, field::ownerName) +
         "&name=" + fieldText(f, field::ownerName) + "&email=" + fieldText(f, field::email) +
         "&descrip=" + fieldText(f, field::description);
}

// Each slot word, 4 bytes apart from field::linkstarCategory, is checked against the category
// table, with entry 0 as the fallback. The codes are joined with commas, so codes A, B and C in
// three slots give "A,B,C".
std::string requestLinkStar(const SiteForm &f) {
  std::string categories;
  for (int slot = 0; slot < field::linkstarCategoryCount; ++slot) {
    if (slot > 0) categories += ",";
    const int index = checkedIndex(word(f, field::linkstarCategory + 4 * slot), kLinkstarCategoryCount, 0);
    categories += kLinkstarCategories[index].code;
  }
  const int country = checkedIndex(word(f, field::linkstarCountry), kLinkstarCountryCount, 0);
  // The description is cut after its 50th blank, and the country code follows the literal prefix
  // ANY.
  return "/linkstar/bin/submit-ecard?SUBMIT_newid=Submit anyway&C_ADDRESS1=" + fieldText(f, field::address) +
         "&C_ADDRESS2=  &C_CATEGORY=" + categories + "&C_CITY=" + fieldText(f, field::city) +
         "&C_COMPANY=" + fieldText(f, field::company) + "&C_COUNTRY=ANY" + linkstarCountries[country].code +
         "&C_DESC=" + upToFiftiethBlank(fieldText(f, field::description)) + "&C_EMAIL=" + fieldText(f, field::email) +
         "&C_FAX=" + fieldText(f, field::fax) + "&C_HOME=" + fieldText(f, field::urlLinkStar) +
         "&C_ID=&C_MAINT=" + fieldText(f, field::email) + "&C_NAME=" + fieldText(f, field::ownerName) +
         "&C_NAMET=" + fieldText(f, field::title) + "&C_ORIGIN=VORLIX&C_PHONE=" + fieldText(f, field::phone) +
         "&C_STATE=" + fieldText(f, field::state) + "&C_TOLL=" + fieldText(f, field::tollFree) +
         "&C_ZIP=" + fieldText(f, field::zip) + "&MODE=&SUBMIT=yes&form=ecard";
}

// The recipient comes from the caller's RequestAddresses, not from the record.
std::string requestMallPark(const SiteForm &f, const RequestAddresses &addresses) {
  return "/cgi-bin/submph22.pl?&company=" + fieldText(f, field::company) + "&site=" + fieldText(f, field::title) +
         "&description=" + fieldText(f, field::description) + "&url=" + fieldText(f, field::urlMallPark) +
         "&keywords=" + fieldText(f, field::keywords) + "&sendto=" + fieldText(f, field::email) +
         "&company=" + fieldText(f, field::company) + "&name=" + fieldText(f, field::ownerName) +
         "&city=" + fieldText(f, field::city) + "&state=" + fieldText(f, field::state) +
         "&country=" + fieldText(f, field::country) + "&mallname=" + fieldText(f, field::mallparkCategory) +
         "&recipient=" + addresses.mallparkRecipient + "&subject=Sample Form";
}

std::string requestInfoHiway(const SiteForm &f) {
  // A country word outside the table picks the first country name.
  const int country = checkedIndex(word(f, field::infohiwayCountry), kInfohiwayCountryCount, 0);
  return "/docs/addlist.cgi?name=" + fieldText(f, field::ownerName) + "&email=" + fieldText(f, field::email) +
         "&form=webupdate &url=" + fieldText(f, field::urlInfoHiway) + "&pname=" + fieldText(f, field::title) +
         "&desc=" + fieldText(f, field::description) + "&keyw=" + fieldText(f, field::keywords) +
         "&city=" + fieldText(f, field::city) + "&state=" + fieldText(f, field::state) +
         "&country=" + infohiwayCountries[country] + "&wr=w&alert=been here done that";
}

}  // namespace

// The 555 engine needs buildRequest at steps 0, 1 and 2; every other engine needs one call, and
// its builder ignores the step.
int requestCount(int engine) { return engine == k555 ? 3 : 1; }

// The single-field engines are built inline from their own URL field. An engine number with no
// case here yields an empty string.
std::string buildRequest(int engine, int step, const SiteForm &f, const RequestAddresses &addresses) {
  switch (engine) {
    case k555: return request555(step, f);
    case kYahoo: return requestYahoo(f);
    case kAltaVista: return "/cgi-bin/newurl?q=" + fieldText(f, field::urlAltaVista);
    case kExcite:
      return "/cgi/info.cgi?url=" + fieldText(f, field::urlExcite) +
             "&MessageType=addsite&path=/query.HTMLBUF&form=1&display=excite";
    case kHotBot: return "/addurl.html?newurl=" + fieldText(f, field::urlHotBot);
    case kLycos: return "/cgi-bin/register?query=" + fieldText(f, field::urlLycos);
    case kOpenText: return "/cgi-bin/submit?submission=" + fieldText(f, field::urlOpenText) + "&gentle=gentle";
    case kWebCrawler: return "/cgi-bin/addURL.cgi?URLS=" + fieldText(f, field::urlWebCrawler);
    case kBizWiz: return requestBizWiz(f, addresses);
    case kInfoSpace: return requestInfoSpace(f);
    case kLinkStar: return requestLinkStar(f);
    case kInfoseek: return "/AddURL?url=" + fieldText(f, field::urlInfoseek);
    case kMallPark: return requestMallPark(f, addresses);
    case kInfoHiway: return requestInfoHiway(f);
    case kLinkMonster:
      return "/cgibin/zyview.cgi/D=newlinks/V=add_commit?URL=" + fieldText(f, field::urlLinkMonster) +
             "&TITLE=" + fieldText(f, field::title) + "&DESCRIPTION=" + fieldText(f, field::description);
    default: return std::string();
  }
}

// The words are compared as unsigned, so a negative value such as -1 becomes a huge number and is
// reset; values from 0 through 256 stay as stored.
void correctLinkstarCategories(SiteForm &form) {
  for (int slot = 0; slot < field::linkstarCategoryCount; ++slot) {
    const int offset = field::linkstarCategory + 4 * slot;
    if (static_cast<uint32_t>(word(form, offset)) > 256) setWord(form, offset, 0);
  }
}

}  // namespace vorlix
