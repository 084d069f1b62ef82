// The item kinds of the items filter: each entry filters on the number its text begins with,
// carries as many hint lines as the help panel shows for it, and kinds that share notes share
// one text so an edit to it reaches every kind.
#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "ItemKinds.h"

using gamedb::ItemKind;
using gamedb::ItemKinds;
using gamedb::RemarkLines;

namespace {

using Lines = std::vector<std::string_view>;

Lines ListLines(const ItemKind& kind) {
  return Lines(kind.list.begin(), kind.list.end());
}

// The number an entry's text or a list line begins with; none when it begins otherwise.
std::optional<int> LeadingNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return std::nullopt;
  return value;
}

struct Expected {
  const char* text;
  std::size_t listLines;
  std::size_t remarkLines;
};

// The whole drop-down list, in its order.
const Expected kExpected[] = {
    {"无", 0, 0},
    {"0-药品", 5, 4},
    {"1-干肉", 0, 0},
    {"2-药", 0, 0},
    {"3-卷书、油、水", 9, 5},
    {"4-书籍", 4, 1},
    {"5-武器1", 25, 12},
    {"6-武器2", 8, 9},
    {"7-气血石、千里传音", 0, 0},
    {"8-酿酒材料", 0, 4},
    {"9-酿酒水材料", 0, 0},
    {"10-男衣", 5, 2},
    {"11-女衣", 5, 2},
    {"12-酒器", 0, 1},
    {"13-酒曲", 0, 1},
    {"14-酿酒药材", 0, 1},
    {"15-头盔", 4, 2},
    {"16-斗笠", 0, 0},
    {"19-项链（幸运型）", 2, 12},
    {"20-项链（准确敏捷型）", 6, 11},
    {"21-项链（体力魔法恢复型）", 3, 14},
    {"22-戒指", 14, 11},
    {"23-戒指（特别型）", 5, 14},
    {"24-手镯（特别型）", 2, 11},
    {"25-毒符", 4, 0},
    {"26-手套手镯", 5, 11},
    {"30-蜡烛、火把、勋章", 0, 3},
    {"31-解包物品", 19, 2},
    {"36-书信、灰木、红木、蓝木", 1, 0},
    {"40-肉", 0, 0},
    {"41-特殊证书", 2, 0},
    {"42-配药材料和火龙神品", 0, 0},
    {"43-矿石", 0, 0},
    {"44-特种物品", 2, 0},
    {"45-骰子佛牌", 3, 0},
    {"46-凭证筹码", 2, 0},
    {"47-金条、砖、盒", 0, 0},
    {"50-介绍信", 0, 0},
    {"52-靴子(特别型)", 0, 0},
    {"53-宝石(特别型)", 0, 0},
    {"54-腰带(特别型)", 0, 0},
    {"60-酒类", 0, 3},
    {"62-靴子", 0, 0},
    {"63-宝石", 0, 0},
    {"64-腰带", 0, 0},
};

TEST(ItemKinds, EveryEntryHasItsTextFilterAndHintLines) {
  const auto kinds = ItemKinds();
  ASSERT_EQ(kinds.size(), std::size(kExpected));
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE("index " + std::to_string(i));
    const ItemKind& kind = kinds[i];
    const Expected& expected = kExpected[i];
    EXPECT_EQ(kind.text, expected.text);
    EXPECT_EQ(kind.stdMode, LeadingNumber(kind.text));
    EXPECT_EQ(kind.stdMode.has_value(), i != 0);
    EXPECT_EQ(kind.list.size(), expected.listLines);
    EXPECT_EQ(kind.remarks.empty(), expected.remarkLines == 0);
    EXPECT_EQ(RemarkLines(kind.remarks).size(), expected.remarkLines);

    // Each list line is "number=name", numbered upwards as a lookup list should be.
    std::optional<int> previous;
    for (std::string_view line : kind.list) {
      SCOPED_TRACE(std::string(line));
      const std::optional<int> number = LeadingNumber(line);
      ASSERT_TRUE(number.has_value());
      const std::size_t eq = line.find('=');
      ASSERT_NE(eq, std::string_view::npos);
      EXPECT_EQ(line.substr(0, eq), std::to_string(*number));
      EXPECT_GT(line.size(), eq + 1);
      if (previous) {
        EXPECT_GT(*number, *previous);
      }
      previous = number;
    }
    // The memo breaks lines at '\r' only; an empty or '\n'-broken line would show as junk.
    EXPECT_EQ(kind.remarks.find('\n'), std::string_view::npos);
    for (std::string_view line : RemarkLines(kind.remarks)) EXPECT_FALSE(line.empty());
  }
}

TEST(ItemKinds, SharedNotesAreOneText) {
  const auto kinds = ItemKinds();
  ASSERT_EQ(kinds.size(), 45u);
  EXPECT_EQ(kinds[12].list.data(), kinds[11].list.data());
  EXPECT_EQ(kinds[12].list.size(), kinds[11].list.size());
  for (int i : {12, 16}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kinds[i].remarks.data(), kinds[11].remarks.data());
    EXPECT_EQ(kinds[i].remarks.size(), kinds[11].remarks.size());
  }
  EXPECT_EQ(kinds[23].remarks.data(), kinds[19].remarks.data());
  EXPECT_EQ(kinds[23].remarks.size(), kinds[19].remarks.size());

  // The second weapon kind shows the first one's notes without the three caption lines.
  const Lines weapons = RemarkLines(kinds[6].remarks);
  ASSERT_EQ(weapons.size(), 12u);
  EXPECT_EQ(RemarkLines(kinds[7].remarks), Lines(weapons.begin() + 3, weapons.end()));
  EXPECT_EQ(kinds[7].remarks.data() + kinds[7].remarks.size(),
            kinds[6].remarks.data() + kinds[6].remarks.size());

  // Kinds that were not meant to share do not: no other list or remarks text is reused.
  for (std::size_t i = 1; i < kinds.size(); ++i) {
    for (std::size_t j = 1; j < i; ++j) {
      if (!kinds[i].list.empty() && kinds[i].list.data() == kinds[j].list.data()) {
        EXPECT_TRUE(i == 12 && j == 11) << i << " shares the list of " << j;
      }
      if (!kinds[i].remarks.empty() && kinds[i].remarks.data() == kinds[j].remarks.data()) {
        EXPECT_TRUE(((i == 12 || i == 16) && (j == 11 || j == 12)) || (i == 23 && j == 19))
            << i << " shares the remarks of " << j;
      }
    }
  }
}

TEST(ItemKinds, NotesGivenInFullAreExact) {
  const auto kinds = ItemKinds();
  ASSERT_EQ(kinds.size(), 45u);
  // Written as bytes so a plain space or a missing indent cannot pass for U+3000.
  const std::string indent = "\xE3\x80\x80";
  const std::string attack =
      indent + "攻击力药水：作用延时(Mac2)=180，最低攻击力(Dc)=5，则攻击力增加5，作用延时180秒；";
  const std::string haste =
      indent + "疾风药水：作用延时(Mac2)=180，攻击加速(Ac2)=1，则攻击速度瞬间提高180秒；";
  const std::string hp =
      indent + "HP强化水：作用延时(Mac2)=120，HP上限加量(Ac)=50，则HP上限增加50，作用延时120秒";

  struct Case {
    std::size_t index;
    Lines list;
    Lines remarks;
  };
  const Case cases[] = {
      {1,
       {"0=慢速添加型", "1=快速添加型", "2=（神水）型", "3=（药瓶1）型", "4=（药瓶2）型"},
       {"装配外观(Shape)=决定了药品的作用效果", "HP增加量(Ac)=生命值增加量",
        "MP增加量(Mac)=魔法值增加量", "作用延时(Mac2)=作用有效时间，单位为秒"}},
      {4,
       {"1=（地牢逃脱卷）", "2=（随机传送卷）", "3=（回城卷）", "4=（祝福油）", "5=（行会回城卷）",
        "9=修复油等油类", "10=（战神油）", "11=（彩票）", "12=攻、魔、道等各类药水"},
       {"装配外观(Shape)=不等于12时，为一般的卷书、油、彩票物品；等于12时，为特殊药水类物品",
        "查看部分shape=12的特殊药品：", attack, haste, hp}},
      {6,
       {"0=为新武器保留",        "1=（木剑、乌木剑）",  "2=（铁剑、青铜剑）",
        "3=（青铜斧）",          "4=（短剑）",          "5=（凌风）",
        "6=（破魂、匕首）",      "7=（修罗）",          "9=（银蛇）",
        "10=（斩马刀）",         "13=（凝霜）",         "14=（降魔）",
        "15=（八荒）",           "16=（半月）",         "17=（井中月、斩月刀）",
        "21=（无极棍）",         "22=（血饮）",         "23=（祈祷之刃）",
        "25=（龙纹剑、龙骨剑）", "26=（屠龙、GM屠龙）", "29=（命运之刃）",
        "30=（赤血魔剑、GM剑）", "31=（统帅之刃）",     "32=（疆域之杖）",
        "33=（玉竹扇）"},
       {"攻击加速是准确", "作用延时是敏捷", "源动力是神圣强度",
        "装配外观(Shape)=人物装配外观，该数值相同的物品，在人物外观上看也相同",
        "强度神圣(Source)=正：强度（建议值：0~100）；负：神圣（建议值：-100~0）",
        "物品外观(Looks)=该数值相同的物品，在物品栏中外观也相同",
        "持久度(DuraMax)=以1000为单位，1000即为1个点的持久", "幸运(AC)=（建议值：0~100）",
        "准确(AC2)=（建议值：0~200）", "诅咒(Mac)=（建议值：0~100）",
        "攻击速度(Mac2)=计算公式：攻击速度=246+X，X为所填数值，必须为负数，如：攻击速度+6，"
        "则设Mac2=-240；建议值：-236~0",
        "需要等级(Need)与附加条件(NeedLevel)=需要配合使用，Need=0时NeedLevel为所需等级；"
        "Need=1时NeedLevel为所需攻击力；Need=2时NeedLevel为所需魔法力；Need=3时NeedLevel为所需"
        "道术力"}},
      {9,
       {},
       {"装配外观(Shape)=0-普通材料 1-精制材料", "Anicount=酒(Shape)时才能酿造出酒,",
        "保留(Reserved)=材料所具有的酒精度", "HP上限加量(AC)=精制材料所具有的品质"}},
      {11,
       {"1=布衣", "2=轻盔", "3=重盔", "4=魔法长袍", "5=灵魂战衣"},
       {"HP上限和攻击加速是防御上限和下限", "MP上限和作用延时是魔御上限和下限"}},
      {24, {"0=超级蓝毒", "1=灰色药粉", "2=黄色药粉", "5=护身符"}, {}},
      {2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index));
    EXPECT_EQ(ListLines(kinds[c.index]), c.list);
    EXPECT_EQ(RemarkLines(kinds[c.index].remarks), c.remarks);
  }
}

TEST(ItemKinds, RemarkLinesSplitAtCarriageReturnsOnly) {
  const struct {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"一行", {"一行"}},
      {"甲\r乙\r丙", {"甲", "乙", "丙"}},
      {"甲\r\r乙", {"甲", "", "乙"}},
      {"甲\r", {"甲", ""}},
      {"甲\n乙", {"甲\n乙"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(RemarkLines(c.text), c.lines);
  }
}

}  // namespace

// A book's study level is in DuraMax, as the item table's fields say; NeedLevel is another
// field's meaning.
TEST(ItemKinds, BookNotesNameTheFieldOfTheStudyLevel) {
  const std::string_view books = ItemKinds()[5].remarks;
  EXPECT_NE(books.find("DuraMax"), std::string_view::npos) << books;
  EXPECT_EQ(books.find("NeedLevel"), std::string_view::npos) << books;
}
