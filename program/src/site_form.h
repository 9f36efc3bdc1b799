// The site description: one fixed-layout record of 20260 bytes that is also,
// byte for byte, the project file and the snapshot file. The record is kept
// as its byte image; fields are read and written through their offsets.
#ifndef VORLIX_SITE_FORM_H
#define VORLIX_SITE_FORM_H

#include <cstdint>
#include <string>

namespace vorlix {

constexpr int kSiteFormSize = 20260;

struct SiteForm {
  unsigned char bytes[kSiteFormSize];
};
static_assert(sizeof(SiteForm) == kSiteFormSize, "the record is its byte image");

// A text slot: NUL-terminated text inside `size` bytes at `offset`.
struct TextField {
  const char *name;
  int offset;
  int size;
};

namespace field {
constexpr TextField url{"url", 0, 128};
constexpr TextField ownerName{"ownerName", 128, 128};
constexpr TextField title{"title", 256, 128};
constexpr TextField keywords{"keywords", 384, 1024};
constexpr TextField phone{"phone", 1408, 128};
constexpr TextField email{"email", 1536, 128};
constexpr TextField address{"address", 1664, 128};
constexpr TextField description{"description", 1792, 1024};
constexpr TextField company{"company", 2816, 128};
constexpr TextField fax{"fax", 2944, 32};
constexpr TextField tollFree{"tollFree", 2976, 32};
constexpr TextField city{"city", 3008, 128};
constexpr TextField state{"state", 3136, 32};
constexpr TextField country{"country", 3168, 128};
constexpr TextField language{"language", 3296, 128};
constexpr TextField zip{"zip", 4474, 32};
constexpr TextField url555{"url555", 6605, 256};
constexpr TextField urlAltaVista{"urlAltaVista", 6861, 512};
constexpr TextField urlBizWiz{"urlBizWiz", 7373, 768};
constexpr TextField urlExcite{"urlExcite", 8141, 512};
constexpr TextField urlHotBot{"urlHotBot", 8653, 128};
constexpr TextField urlInfoseek{"urlInfoseek", 8781, 256};
constexpr TextField urlInfoHiway{"urlInfoHiway", 9037, 128};
constexpr TextField urlInfoSpace{"urlInfoSpace", 9165, 384};
constexpr TextField urlLinkStar{"urlLinkStar", 9549, 256};
constexpr TextField urlLycos{"urlLycos", 9805, 384};
constexpr TextField urlMallPark{"urlMallPark", 10189, 1152};
constexpr TextField urlOpenText{"urlOpenText", 11341, 1024};
constexpr TextField urlWebCrawler{"urlWebCrawler", 12365, 512};
constexpr TextField urlYahoo{"urlYahoo", 12877, 6656};
constexpr TextField yahooCategory{"yahooCategory", 19533, 129};
constexpr TextField bizwizPassword{"bizwizPassword", 19698, 128};
constexpr TextField category555{"category555", 19870, 128};
constexpr TextField mallparkCategory{"mallparkCategory", 19998, 128};
constexpr TextField urlLinkMonster{"urlLinkMonster", 20130, 128};

// 32-bit words (flags are 0 or 1; verbose is 0 or 8; indexes are -1 for none).
constexpr int isFree = 4450;
constexpr int isNotFree = 4454;
constexpr int isCommercial = 4458;
constexpr int isNonCommercial = 4462;
constexpr int isModerated = 4466;
constexpr int isUnmoderated = 4470;
constexpr int bizwizChoice = 19662;  // five words
constexpr int bizwizChoiceCount = 5;
constexpr int bizwizBusiness = 19682;
constexpr int bizwizConsumer = 19686;
constexpr int bizwizDirect = 19690;
constexpr int bizwizClassified = 19694;
constexpr int linkstarCategory = 19826;  // eight words
constexpr int linkstarCategoryCount = 8;
constexpr int linkstarCountry = 19858;
constexpr int infohiwayCountry = 19866;
constexpr int verbose = 20126;

// Send flags: one byte each.
constexpr int send555 = 5530;
constexpr int sendAltaVista = 5532;
constexpr int sendBizWiz = 5536;
constexpr int sendExcite = 5542;
constexpr int sendHotBot = 5546;
constexpr int sendInfoseek = 5547;
constexpr int sendInfoHiway = 5549;
constexpr int sendInfoSpace = 5550;
constexpr int sendLinkStar = 5553;
constexpr int sendLycos = 5555;
constexpr int sendMallPark = 5558;
constexpr int sendOpenText = 5567;
constexpr int sendWebCrawler = 5575;
constexpr int sendYahoo = 5579;
constexpr int sendLinkMonster = 20258;
}  // namespace field

// The text slot itself; always NUL-terminated within its size when written
// through setText.
char *text(SiteForm &form, const TextField &slot);
const char *text(const SiteForm &form, const TextField &slot);
// The slot's text up to its NUL, never past the slot (a loaded file may
// fill a slot without one).
std::string fieldText(const SiteForm &form, const TextField &slot);
// Copies `value` into the slot, cut to fit with its terminating NUL.
void setText(SiteForm &form, const TextField &slot, const char *value);

int32_t word(const SiteForm &form, int offset);
void setWord(SiteForm &form, int offset, int32_t value);
uint8_t flag(const SiteForm &form, int offset);
void setFlag(SiteForm &form, int offset, uint8_t value);

// A new form: all zero, the five BizWiz choices -1, verbose off.
void resetToNewForm(SiteForm &form);

}  // namespace vorlix

#endif
