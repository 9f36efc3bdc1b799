/*
 * Defines the four BizWiz category lists and the Pulse services declared in category_tables.h. The
 * four BizWiz arrays stay in an unnamed namespace and are reached only through kBizwizLists, in
 * the order given there. kBizwizListSizes holds each array's length, counted at compile time, so a
 * caller walks list i from 0 to kBizwizListSizes[i] - 1. The static_asserts pin each length, so
 * the build fails whenever an entry is added or removed without changing its count there.
 */
#include "category_tables.h"

namespace vorlix {

namespace {

// The BizWiz dialog adds these entries to its first combo box in this order and stores the index
// of the selected row as the list's choice.
const char *const kAccessBusinessOnline[] = {
    "Manufacturing, Design, Engineering",
    "Technology",
    "Telecommunications",
    "Municipal & Federal Government, Government Vendors, Legal & Regulatory",
    "Business Travel and Meeting Planning",
    "Commercial, Industrial, and Retail Real Estate",
    "Retailing and Merchandising",
    "Computers, Peripherals and Software",
    "The Internet, Online Service, WWW Design, and IP's",
    "Construction and Architecture",
    "Agriculture",
    "Transportation & Distribution",
    "Marketing, Advertising, Promotion, and PR",
    "Graphics, Animations, Photography, and Creative Services",
    "Media",
    "Food, Food Processing, and Food Service",
    "Health and Healthcare",
    "Financial and Investment",
    "Entertainment Industry",
    "Office and Business Technology",
    "GeoPolitical Strategist",
    "The Internet Reporter",
    "Assistance for Small & Independent Business",
    "Wall Street & World Wide Finance",
    "Import Export Exchange",
    "NewsRoom Plus",
};

const char *const kBusinessManager[] = {
    "Starting New",
    "Finances",
    "Banking",
    "Marketing",
    "Administration",
    "Recruiting",
    "Technology",
    "Personnel",
    "Woman Owned Business",
    "Minority Owned Business",
    "Tax Compliance",
    "Training",
    "Office Technology",
    "Business Planning",
    "Advertising",
    "PR and Press Relations",
    "Getting Leads",
    "Crisis Management",
    "Facility Management",
    "Real Estate",
    "Trade Mark",
    "Home Office",
    "General Management",
    "Security",
    "Office and Business Technology",
    "Government Aid",
    "Telephone Systems",
    "Online",
    "Retailing",
    "Import and Export",
};

const char *const kGeopoliticalStrategist[] = {
    "Foreign Relations",
    "Monetary",
    "Trade Policy",
    "Defense",
    "Economic Development",
    "International Investment",
    "Third World Development",
    "Multinational Corporation",
    "Population",
    "Human Rights",
    "Labor",
    "Religions",
    "International Sports",
    "Management",
    "Energy",
    "Emergency Relief",
    "Import and Export",
};

const char *const kImportExportExchange[] = {
    "Manufacturing Equipment",
    "Manufactured Goods",
    "Raw Materials",
    "Chemicals",
    "Technology",
    "Electronics",
    "Telecommunications",
    "Computers",
    "Aviation",
    "Automotive",
    "Agriculture",
    "Food",
    "Medical & Healthcare",
    "Medical Equipment",
    "Defense",
    "Retail Goods",
    "Fashion",
    "Furniture",
    "Marketing",
};

// Takes the array by reference, so N comes from the array's type at compile time and passing a
// plain pointer does not compile.
template <typename T, int N>
constexpr int countOf(T (&)[N]) {
  return N;
}

}  // namespace

// Index i here is also the i-th combo box of the BizWiz dialog; its fifth box, index
// kBizwizListCount, is filled from kPulseServices instead.
const char *const *const kBizwizLists[kBizwizListCount] = {kAccessBusinessOnline, kBusinessManager,
                                                           kGeopoliticalStrategist, kImportExportExchange};
const int kBizwizListSizes[kBizwizListCount] = {countOf(kAccessBusinessOnline), countOf(kBusinessManager),
                                                countOf(kGeopoliticalStrategist), countOf(kImportExportExchange)};

// Several names end with a blank, which stays part of the text shown in the combo box. The BizWiz
// dialog shows only the first kPulseCount - 1 entries, so the last entry here is never offered.
const char *const kPulseServices[kPulseCount] = {
    "Access Business Online ",
    "Executive Job Search & Recruiting ",
    "CapNet - Capital Sources for Business",
    "ProNet - Professional Services for Business",
    "Import/Export Exchange",
    "GeoPolitical Strategist",
    "Multilevel Marketing",
    "Income Opportunities",
    "The Business Manager",
    "Wall Street and World Wide Finance",
    "Economic Development",
    "Clickit! for Fun ",
    "Neighbors on the Net ",
    "LifeLinks ",
    "Lobbyist ",
    "Pulse R/X ",
    "It's Your Prime Time ",
    "TOUCH TODAY - Daily News ",
    "The Great American Banana Bandstand - Nostalgia",
    "SpyderWeb - Gossip and Celebrity Chat",
    "College Network ",
    "Games Club ",
    "The Internet Reporter ",
    "Education",
    "MediaLinks ",
};

// Each assert fails the build when its list's entry count differs from the number given.
static_assert(sizeof kAccessBusinessOnline / sizeof *kAccessBusinessOnline == 26, "first list");
static_assert(sizeof kBusinessManager / sizeof *kBusinessManager == 30, "second list");
static_assert(sizeof kGeopoliticalStrategist / sizeof *kGeopoliticalStrategist == 17, "third list");
static_assert(sizeof kImportExportExchange / sizeof *kImportExportExchange == 19, "fourth list");

}  // namespace vorlix
