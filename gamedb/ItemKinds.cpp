#include "ItemKinds.h"

#include <array>

#include "Message.h"

namespace gamedb {

namespace {

// A remarks text without its first `count` lines: a view into the same text, so two kinds
// whose notes overlap cannot drift apart.
constexpr std::string_view DropLines(std::string_view text, int count) {
  for (; count > 0; --count) {
    const std::size_t cr = text.find('\r');
    text = cr == std::string_view::npos ? std::string_view{} : text.substr(cr + 1);
  }
  return text;
}

// Lines of one remarks text are joined with '\r', the line break the memo splits on.

constexpr std::string_view kDrugList[] = {
    TR_NAME("ItemKinds", "0=慢速添加型"),  TR_NAME("ItemKinds", "1=快速添加型"),
    TR_NAME("ItemKinds", "2=（神水）型"),  TR_NAME("ItemKinds", "3=（药瓶1）型"),
    TR_NAME("ItemKinds", "4=（药瓶2）型"),
};
constexpr std::string_view kDrugRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=决定了药品的作用效果") "\r"
    TR_NAME("ItemKinds", "HP增加量(Ac)=生命值增加量") "\r"
    TR_NAME("ItemKinds", "MP增加量(Mac)=魔法值增加量") "\r"
    TR_NAME("ItemKinds", "作用延时(Mac2)=作用有效时间，单位为秒");

constexpr std::string_view kScrollList[] = {
    TR_NAME("ItemKinds", "1=（地牢逃脱卷）"),
    TR_NAME("ItemKinds", "2=（随机传送卷）"),
    TR_NAME("ItemKinds", "3=（回城卷）"),
    TR_NAME("ItemKinds", "4=（祝福油）"),
    TR_NAME("ItemKinds", "5=（行会回城卷）"),
    TR_NAME("ItemKinds", "9=修复油等油类"),
    TR_NAME("ItemKinds", "10=（战神油）"),
    TR_NAME("ItemKinds", "11=（彩票）"),
    TR_NAME("ItemKinds", "12=攻、魔、道等各类药水"),
};
// The worked potions are indented by one ideographic space (U+3000).
constexpr std::string_view kScrollRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=不等于12时，为一般的卷书、油、彩票物品；等于12时，为特殊药水类物品") "\r"
    TR_NAME("ItemKinds", "查看部分shape=12的特殊药品：") "\r"
    TR_NAME("ItemKinds", "\u3000攻击力药水：作用延时(Mac2)=180，最低攻击力(Dc)=5，则攻击力增加5，作用延时180秒；") "\r"
    TR_NAME("ItemKinds", "\u3000疾风药水：作用延时(Mac2)=180，攻击加速(Ac2)=1，则攻击速度瞬间提高180秒；") "\r"
    TR_NAME("ItemKinds", "\u3000HP强化水：作用延时(Mac2)=120，HP上限加量(Ac)=50，则HP上限增加50，作用延时120秒");

constexpr std::string_view kBookList[] = {
    TR_NAME("ItemKinds", "0=战士技能书"),
    TR_NAME("ItemKinds", "1=法师技能书"),
    TR_NAME("ItemKinds", "2=道士技能书"),
    TR_NAME("ItemKinds", "99=各职业通用技能书"),
};
constexpr std::string_view kBookRemarks = TR_NAME(
    "ItemKinds",
    "物品名称(Name)=须与技能数据库(Magic)中的技能名称相同，学习所需等级由持久(DuraMax)决定");

constexpr std::string_view kWeaponList[] = {
    TR_NAME("ItemKinds", "0=为新武器保留"),
    TR_NAME("ItemKinds", "1=（木剑、乌木剑）"),
    TR_NAME("ItemKinds", "2=（铁剑、青铜剑）"),
    TR_NAME("ItemKinds", "3=（青铜斧）"),
    TR_NAME("ItemKinds", "4=（短剑）"),
    TR_NAME("ItemKinds", "5=（凌风）"),
    TR_NAME("ItemKinds", "6=（破魂、匕首）"),
    TR_NAME("ItemKinds", "7=（修罗）"),
    TR_NAME("ItemKinds", "9=（银蛇）"),
    TR_NAME("ItemKinds", "10=（斩马刀）"),
    TR_NAME("ItemKinds", "13=（凝霜）"),
    TR_NAME("ItemKinds", "14=（降魔）"),
    TR_NAME("ItemKinds", "15=（八荒）"),
    TR_NAME("ItemKinds", "16=（半月）"),
    TR_NAME("ItemKinds", "17=（井中月、斩月刀）"),
    TR_NAME("ItemKinds", "21=（无极棍）"),
    TR_NAME("ItemKinds", "22=（血饮）"),
    TR_NAME("ItemKinds", "23=（祈祷之刃）"),
    TR_NAME("ItemKinds", "25=（龙纹剑、龙骨剑）"),
    TR_NAME("ItemKinds", "26=（屠龙、GM屠龙）"),
    TR_NAME("ItemKinds", "29=（命运之刃）"),
    TR_NAME("ItemKinds", "30=（赤血魔剑、GM剑）"),
    TR_NAME("ItemKinds", "31=（统帅之刃）"),
    TR_NAME("ItemKinds", "32=（疆域之杖）"),
    TR_NAME("ItemKinds", "33=（玉竹扇）"),
};
constexpr std::string_view kWeapon2List[] = {
    TR_NAME("ItemKinds", "8=（炼狱）"),      TR_NAME("ItemKinds", "11=（裁决之杖）"),
    TR_NAME("ItemKinds", "12=（魔杖）"),     TR_NAME("ItemKinds", "18=（骨玉权杖）"),
    TR_NAME("ItemKinds", "19=（海魂）"),     TR_NAME("ItemKinds", "24=（逍遥扇）"),
    TR_NAME("ItemKinds", "27=（嗜魂法杖）"), TR_NAME("ItemKinds", "28=（怒斩）"),
};
// The first three lines translate the grid's column captions for weapons; the second weapon
// kind shows only the field notes that follow them.
constexpr std::string_view kWeaponRemarks =
    TR_NAME("ItemKinds", "攻击加速是准确") "\r"
    TR_NAME("ItemKinds", "作用延时是敏捷") "\r"
    TR_NAME("ItemKinds", "源动力是神圣强度") "\r"
    TR_NAME("ItemKinds", "装配外观(Shape)=人物装配外观，该数值相同的物品，在人物外观上看也相同") "\r"
    TR_NAME("ItemKinds", "强度神圣(Source)=正：强度（建议值：0~100）；负：神圣（建议值：-100~0）") "\r"
    TR_NAME("ItemKinds", "物品外观(Looks)=该数值相同的物品，在物品栏中外观也相同") "\r"
    TR_NAME("ItemKinds", "持久度(DuraMax)=以1000为单位，1000即为1个点的持久") "\r"
    TR_NAME("ItemKinds", "幸运(AC)=（建议值：0~100）") "\r"
    TR_NAME("ItemKinds", "准确(AC2)=（建议值：0~200）") "\r"
    TR_NAME("ItemKinds", "诅咒(Mac)=（建议值：0~100）") "\r"
    TR_NAME("ItemKinds", "攻击速度(Mac2)=计算公式：攻击速度=246+X，X为所填数值，必须为负数，如：攻击速度+6，则设Mac2=-240；建议值：-236~0") "\r"
    TR_NAME("ItemKinds", "需要等级(Need)与附加条件(NeedLevel)=需要配合使用，Need=0时NeedLevel为所需等级；Need=1时NeedLevel为所需攻击力；Need=2时NeedLevel为所需魔法力；Need=3时NeedLevel为所需道术力");
constexpr std::string_view kWeapon2Remarks = DropLines(kWeaponRemarks, 3);

constexpr std::string_view kBrewMaterialRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=0-普通材料 1-精制材料") "\r"
    TR_NAME("ItemKinds", "Anicount=酒(Shape)时才能酿造出酒,") "\r"
    TR_NAME("ItemKinds", "保留(Reserved)=材料所具有的酒精度") "\r"
    TR_NAME("ItemKinds", "HP上限加量(AC)=精制材料所具有的品质");

// Men's and women's clothes share their sub-kinds; helmets share the notes on defence.
constexpr std::string_view kClothesList[] = {
    TR_NAME("ItemKinds", "1=布衣"),     TR_NAME("ItemKinds", "2=轻盔"),
    TR_NAME("ItemKinds", "3=重盔"),     TR_NAME("ItemKinds", "4=魔法长袍"),
    TR_NAME("ItemKinds", "5=灵魂战衣"),
};
constexpr std::string_view kArmourRemarks =
    TR_NAME("ItemKinds", "HP上限和攻击加速是防御上限和下限") "\r" TR_NAME(
        "ItemKinds", "MP上限和作用延时是魔御上限和下限");

constexpr std::string_view kWineVesselRemarks =
    TR_NAME("ItemKinds", "HP上限加量(AC)=酒器的品质，与酒曲、酿酒材料的品质一起决定酿出酒的品质");
constexpr std::string_view kYeastRemarks = TR_NAME(
    "ItemKinds", "保留(Reserved)=酒曲所具有的酒精度，与酿酒材料的酒精度一起决定酿出酒的度数");
constexpr std::string_view kBrewHerbRemarks =
    TR_NAME("ItemKinds", "HP上限加量(AC)=药材的品质，酿酒时加入药材酿出的是药酒，品质越高药力越强");

// Helmets have no sub-kinds of their own; what tells them apart is what wearing one needs.
constexpr std::string_view kHelmetList[] = {
    TR_NAME("ItemKinds", "0=按人物等级佩戴（Need=0）"),
    TR_NAME("ItemKinds", "1=按攻击力佩戴（Need=1）"),
    TR_NAME("ItemKinds", "2=按魔法力佩戴（Need=2）"),
    TR_NAME("ItemKinds", "3=按道术力佩戴（Need=3）"),
};

// For jewellery the sub-kind is the Shape: 0 is an ordinary piece, the high values give the
// piece its special power whatever it is called.
constexpr std::string_view kLuckNecklaceList[] = {
    TR_NAME("ItemKinds", "0=普通幸运型项链"),
    TR_NAME("ItemKinds", "120=（技巧项链）"),
};
constexpr std::string_view kLuckNecklaceRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=0为普通项链；特殊数值使项链带有特殊功能，见左侧列表") "\r"
    TR_NAME("ItemKinds", "魔法躲避(AC2)=每1点为10%的魔法躲避（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "诅咒(Mac)=佩戴后增加的诅咒值（建议值：0~10）") "\r"
    TR_NAME("ItemKinds", "幸运(Mac2)=佩戴后增加的幸运值（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "最低攻击力(Dc)=攻击力下限") "\r"
    TR_NAME("ItemKinds", "最高攻击力(Dc2)=攻击力上限") "\r"
    TR_NAME("ItemKinds", "最低魔法力(Mc)=魔法力下限") "\r"
    TR_NAME("ItemKinds", "最高魔法力(Mc2)=魔法力上限") "\r"
    TR_NAME("ItemKinds", "最低道术力(Sc)=道术力下限") "\r"
    TR_NAME("ItemKinds", "最高道术力(Sc2)=道术力上限") "\r"
    TR_NAME("ItemKinds", "持久度(DuraMax)=以1000为单位，1000即为1个点的持久") "\r"
    TR_NAME("ItemKinds", "需要等级(Need)与附加条件(NeedLevel)=Need=0时NeedLevel为所需等级；Need=1、2、3时分别为所需攻击力、魔法力、道术力");

constexpr std::string_view kAgilityNecklaceList[] = {
    TR_NAME("ItemKinds", "0=普通准确敏捷型项链"), TR_NAME("ItemKinds", "121=（探测项链）"),
    TR_NAME("ItemKinds", "122=（记忆项链）"),     TR_NAME("ItemKinds", "123=（祈祷项链）"),
    TR_NAME("ItemKinds", "124=（魔血项链）"),     TR_NAME("ItemKinds", "125=（虹魔项链）"),
};
// Also the notes of the special bracelets, which use the same two columns for accuracy and
// agility.
constexpr std::string_view kAgilityRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=0为普通饰品；特殊数值使饰品带有特殊功能，见左侧列表") "\r"
    TR_NAME("ItemKinds", "准确(AC2)=佩戴后增加的准确（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "敏捷(Mac2)=佩戴后增加的敏捷（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "最低攻击力(Dc)=攻击力下限") "\r"
    TR_NAME("ItemKinds", "最高攻击力(Dc2)=攻击力上限") "\r"
    TR_NAME("ItemKinds", "最低魔法力(Mc)=魔法力下限") "\r"
    TR_NAME("ItemKinds", "最高魔法力(Mc2)=魔法力上限") "\r"
    TR_NAME("ItemKinds", "最低道术力(Sc)=道术力下限") "\r"
    TR_NAME("ItemKinds", "最高道术力(Sc2)=道术力上限") "\r"
    TR_NAME("ItemKinds", "持久度(DuraMax)=以1000为单位，1000即为1个点的持久") "\r"
    TR_NAME("ItemKinds", "需要等级(Need)与附加条件(NeedLevel)=Need=0时NeedLevel为所需等级；Need=1、2、3时分别为所需攻击力、魔法力、道术力");

constexpr std::string_view kRecoveryNecklaceList[] = {
    TR_NAME("ItemKinds", "0=普通体力魔法恢复型项链"),
    TR_NAME("ItemKinds", "120=（技巧项链）"),
    TR_NAME("ItemKinds", "121=（探测项链）"),
};
constexpr std::string_view kRecoveryNecklaceRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=0为普通项链；特殊数值使项链带有特殊功能，见左侧列表") "\r"
    TR_NAME("ItemKinds", "体力恢复(AC2)=体力恢复速度加成（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "魔法恢复(Mac2)=魔法恢复速度加成（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "攻击速度加(AC)=佩戴后提高的攻击速度（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "攻击速度减(Mac)=佩戴后降低的攻击速度（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "最低攻击力(Dc)=攻击力下限") "\r"
    TR_NAME("ItemKinds", "最高攻击力(Dc2)=攻击力上限") "\r"
    TR_NAME("ItemKinds", "最低魔法力(Mc)=魔法力下限") "\r"
    TR_NAME("ItemKinds", "最高魔法力(Mc2)=魔法力上限") "\r"
    TR_NAME("ItemKinds", "最低道术力(Sc)=道术力下限") "\r"
    TR_NAME("ItemKinds", "最高道术力(Sc2)=道术力上限") "\r"
    TR_NAME("ItemKinds", "持久度(DuraMax)=以1000为单位，1000即为1个点的持久") "\r"
    TR_NAME("ItemKinds", "需要等级(Need)与附加条件(NeedLevel)=Need=0时NeedLevel为所需等级；Need=1、2、3时分别为所需攻击力、魔法力、道术力") "\r"
    TR_NAME("ItemKinds", "体力恢复和魔法恢复每1点为10%，如AC2=2即体力恢复速度提高20%");

constexpr std::string_view kRingList[] = {
    TR_NAME("ItemKinds", "0=普通戒指"),       TR_NAME("ItemKinds", "111=（隐身戒指）"),
    TR_NAME("ItemKinds", "112=（传送戒指）"), TR_NAME("ItemKinds", "113=（麻痹戒指）"),
    TR_NAME("ItemKinds", "114=（复活戒指）"), TR_NAME("ItemKinds", "115=（火焰戒指）"),
    TR_NAME("ItemKinds", "116=（治愈戒指）"), TR_NAME("ItemKinds", "117=（超负载戒指）"),
    TR_NAME("ItemKinds", "118=（护身戒指）"), TR_NAME("ItemKinds", "119=（力量戒指）"),
    TR_NAME("ItemKinds", "122=（记忆戒指）"), TR_NAME("ItemKinds", "123=（祈祷戒指）"),
    TR_NAME("ItemKinds", "124=（魔血戒指）"), TR_NAME("ItemKinds", "125=（虹魔戒指）"),
};
constexpr std::string_view kRingRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=0为普通戒指；特殊数值使戒指带有特殊功能，与物品名称无关，见左侧列表") "\r"
    TR_NAME("ItemKinds", "防御(AC/AC2)=防御的下限和上限") "\r"
    TR_NAME("ItemKinds", "魔御(Mac/Mac2)=魔御的下限和上限") "\r"
    TR_NAME("ItemKinds", "最低攻击力(Dc)=攻击力下限") "\r"
    TR_NAME("ItemKinds", "最高攻击力(Dc2)=攻击力上限") "\r"
    TR_NAME("ItemKinds", "最低魔法力(Mc)=魔法力下限") "\r"
    TR_NAME("ItemKinds", "最高魔法力(Mc2)=魔法力上限") "\r"
    TR_NAME("ItemKinds", "最低道术力(Sc)=道术力下限") "\r"
    TR_NAME("ItemKinds", "最高道术力(Sc2)=道术力上限") "\r"
    TR_NAME("ItemKinds", "持久度(DuraMax)=以1000为单位，1000即为1个点的持久") "\r"
    TR_NAME("ItemKinds", "需要等级(Need)与附加条件(NeedLevel)=Need=0时NeedLevel为所需等级；Need=1、2、3时分别为所需攻击力、魔法力、道术力");

constexpr std::string_view kSpecialRingList[] = {
    TR_NAME("ItemKinds", "0=普通特别型戒指"), TR_NAME("ItemKinds", "112=（传送戒指）"),
    TR_NAME("ItemKinds", "113=（麻痹戒指）"), TR_NAME("ItemKinds", "114=（复活戒指）"),
    TR_NAME("ItemKinds", "118=（护身戒指）"),
};
constexpr std::string_view kSpecialRingRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=0为普通戒指；特殊数值使戒指带有特殊功能，见左侧列表") "\r"
    TR_NAME("ItemKinds", "毒物躲避(AC2)=中毒的躲避几率加成（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "中毒恢复(Mac2)=中毒后的恢复速度加成（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "攻击速度加(AC)=佩戴后提高的攻击速度（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "攻击速度减(Mac)=佩戴后降低的攻击速度（建议值：0~5）") "\r"
    TR_NAME("ItemKinds", "最低攻击力(Dc)=攻击力下限") "\r"
    TR_NAME("ItemKinds", "最高攻击力(Dc2)=攻击力上限") "\r"
    TR_NAME("ItemKinds", "最低魔法力(Mc)=魔法力下限") "\r"
    TR_NAME("ItemKinds", "最高魔法力(Mc2)=魔法力上限") "\r"
    TR_NAME("ItemKinds", "最低道术力(Sc)=道术力下限") "\r"
    TR_NAME("ItemKinds", "最高道术力(Sc2)=道术力上限") "\r"
    TR_NAME("ItemKinds", "持久度(DuraMax)=以1000为单位，1000即为1个点的持久") "\r"
    TR_NAME("ItemKinds", "需要等级(Need)与附加条件(NeedLevel)=Need=0时NeedLevel为所需等级；Need=1、2、3时分别为所需攻击力、魔法力、道术力") "\r"
    TR_NAME("ItemKinds", "毒物躲避和中毒恢复每1点为10%，如AC2=3即毒物躲避增加30%");

constexpr std::string_view kSpecialBraceletList[] = {
    TR_NAME("ItemKinds", "0=普通特别型手镯"),
    TR_NAME("ItemKinds", "122=（记忆手镯）"),
};

constexpr std::string_view kPoisonList[] = {
    TR_NAME("ItemKinds", "0=超级蓝毒"),
    TR_NAME("ItemKinds", "1=灰色药粉"),
    TR_NAME("ItemKinds", "2=黄色药粉"),
    TR_NAME("ItemKinds", "5=护身符"),
};

constexpr std::string_view kBraceletList[] = {
    TR_NAME("ItemKinds", "0=普通手套、手镯"), TR_NAME("ItemKinds", "122=（记忆手镯）"),
    TR_NAME("ItemKinds", "123=（祈祷手镯）"), TR_NAME("ItemKinds", "124=（魔血手镯）"),
    TR_NAME("ItemKinds", "125=（虹魔手镯）"),
};
constexpr std::string_view kBraceletRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=0为普通手套、手镯；特殊数值使手镯带有特殊功能，见左侧列表") "\r"
    TR_NAME("ItemKinds", "防御(AC/AC2)=防御的下限和上限") "\r"
    TR_NAME("ItemKinds", "魔御(Mac/Mac2)=魔御的下限和上限") "\r"
    TR_NAME("ItemKinds", "最低攻击力(Dc)=攻击力下限") "\r"
    TR_NAME("ItemKinds", "最高攻击力(Dc2)=攻击力上限") "\r"
    TR_NAME("ItemKinds", "最低魔法力(Mc)=魔法力下限") "\r"
    TR_NAME("ItemKinds", "最高魔法力(Mc2)=魔法力上限") "\r"
    TR_NAME("ItemKinds", "最低道术力(Sc)=道术力下限") "\r"
    TR_NAME("ItemKinds", "最高道术力(Sc2)=道术力上限") "\r"
    TR_NAME("ItemKinds", "持久度(DuraMax)=以1000为单位，1000即为1个点的持久") "\r"
    TR_NAME("ItemKinds", "需要等级(Need)与附加条件(NeedLevel)=Need=0时NeedLevel为所需等级；Need=1、2、3时分别为所需攻击力、魔法力、道术力");

constexpr std::string_view kLightRemarks =
    TR_NAME("ItemKinds", "持久度(DuraMax)=蜡烛、火把的可用时间，持久用完即消失") "\r" TR_NAME(
        "ItemKinds",
        "装配外观(Shape)=勋章在人物身上的外观，蜡烛、火把填0") "\r" TR_NAME("ItemKinds",
                                                                            "属性字段(AC~Sc2)="
                                                                            "勋章可像首饰一样增加防"
                                                                            "御、魔御、攻击力、魔法"
                                                                            "力、道术力");

constexpr std::string_view kBundleList[] = {
    TR_NAME("ItemKinds", "1=金创药(小量)包"), TR_NAME("ItemKinds", "2=魔法药(小量)包"),
    TR_NAME("ItemKinds", "3=金创药(中量)包"), TR_NAME("ItemKinds", "4=魔法药(中量)包"),
    TR_NAME("ItemKinds", "5=强效金创药包"),   TR_NAME("ItemKinds", "6=强效魔法药包"),
    TR_NAME("ItemKinds", "7=太阳水包"),       TR_NAME("ItemKinds", "8=强效太阳水包"),
    TR_NAME("ItemKinds", "9=万年雪霜包"),     TR_NAME("ItemKinds", "10=疗伤药包"),
    TR_NAME("ItemKinds", "11=地牢逃脱卷包"),  TR_NAME("ItemKinds", "12=随机传送卷包"),
    TR_NAME("ItemKinds", "13=回城卷包"),      TR_NAME("ItemKinds", "14=行会回城卷包"),
    TR_NAME("ItemKinds", "15=超级金创药包"),  TR_NAME("ItemKinds", "16=超级魔法药包"),
    TR_NAME("ItemKinds", "17=祝福油包"),      TR_NAME("ItemKinds", "18=修复油包"),
    TR_NAME("ItemKinds", "19=护身符包"),
};
constexpr std::string_view
    kBundleRemarks =
        TR_NAME("ItemKinds",
                "装配外观(Shape)=解包代码，须与解包列表(UnbindList.txt)"
                "中的代码对应，决定解出的物品") "\r" TR_NAME("ItemKinds",
                                                             "Anicount="
                                                             "不为0时不解包，双击后执行QFunction脚"
                                                             "本中的@StdModeFunc段，段号即该值");

constexpr std::string_view kQuestWoodList[] = {
    TR_NAME("ItemKinds", "0=（书信、灰木、红木、蓝木）任务用物品"),
};
constexpr std::string_view kCertificateList[] = {
    TR_NAME("ItemKinds", "0=（沃玛号角）建立行会的凭证"),
    TR_NAME("ItemKinds", "1=（祖玛头像）任务凭证"),
};
constexpr std::string_view kSpecialGoodsList[] = {
    TR_NAME("ItemKinds", "0=任务、活动用的特种物品"),
    TR_NAME("ItemKinds", "1=（宝箱钥匙）"),
};
constexpr std::string_view kDiceList[] = {
    TR_NAME("ItemKinds", "0=（骰子）"),
    TR_NAME("ItemKinds", "1=（佛牌）"),
    TR_NAME("ItemKinds", "2=（护身佛牌）"),
};
constexpr std::string_view kVoucherList[] = {
    TR_NAME("ItemKinds", "0=各类凭证，由NPC脚本兑换"),
    TR_NAME("ItemKinds", "1=（筹码）"),
};

constexpr std::string_view kWineRemarks =
    TR_NAME("ItemKinds", "装配外观(Shape)=0-普通酒 1-药酒") "\r" TR_NAME(
        "ItemKinds",
        "保留(Reserved)=酒的酒精度，饮用后增加醉酒度") "\r" TR_NAME("ItemKinds",
                                                                    "HP上限加量(AC)="
                                                                    "酒的品质，药酒品质越高增加的药"
                                                                    "力值越多");

constexpr std::array<ItemKind, 45> kKinds{{
    {TR_NAME("ItemKinds", "无"), std::nullopt, {}, {}},
    {TR_NAME("ItemKinds", "0-药品"), 0, kDrugList, kDrugRemarks},
    {TR_NAME("ItemKinds", "1-干肉"), 1, {}, {}},
    {TR_NAME("ItemKinds", "2-药"), 2, {}, {}},
    {TR_NAME("ItemKinds", "3-卷书、油、水"), 3, kScrollList, kScrollRemarks},
    {TR_NAME("ItemKinds", "4-书籍"), 4, kBookList, kBookRemarks},
    {TR_NAME("ItemKinds", "5-武器1"), 5, kWeaponList, kWeaponRemarks},
    {TR_NAME("ItemKinds", "6-武器2"), 6, kWeapon2List, kWeapon2Remarks},
    {TR_NAME("ItemKinds", "7-气血石、千里传音"), 7, {}, {}},
    {TR_NAME("ItemKinds", "8-酿酒材料"), 8, {}, kBrewMaterialRemarks},
    {TR_NAME("ItemKinds", "9-酿酒水材料"), 9, {}, {}},
    {TR_NAME("ItemKinds", "10-男衣"), 10, kClothesList, kArmourRemarks},
    {TR_NAME("ItemKinds", "11-女衣"), 11, kClothesList, kArmourRemarks},
    {TR_NAME("ItemKinds", "12-酒器"), 12, {}, kWineVesselRemarks},
    {TR_NAME("ItemKinds", "13-酒曲"), 13, {}, kYeastRemarks},
    {TR_NAME("ItemKinds", "14-酿酒药材"), 14, {}, kBrewHerbRemarks},
    {TR_NAME("ItemKinds", "15-头盔"), 15, kHelmetList, kArmourRemarks},
    {TR_NAME("ItemKinds", "16-斗笠"), 16, {}, {}},
    {TR_NAME("ItemKinds", "19-项链（幸运型）"), 19, kLuckNecklaceList, kLuckNecklaceRemarks},
    {TR_NAME("ItemKinds", "20-项链（准确敏捷型）"), 20, kAgilityNecklaceList, kAgilityRemarks},
    {TR_NAME("ItemKinds", "21-项链（体力魔法恢复型）"), 21, kRecoveryNecklaceList,
     kRecoveryNecklaceRemarks},
    {TR_NAME("ItemKinds", "22-戒指"), 22, kRingList, kRingRemarks},
    {TR_NAME("ItemKinds", "23-戒指（特别型）"), 23, kSpecialRingList, kSpecialRingRemarks},
    {TR_NAME("ItemKinds", "24-手镯（特别型）"), 24, kSpecialBraceletList, kAgilityRemarks},
    {TR_NAME("ItemKinds", "25-毒符"), 25, kPoisonList, {}},
    {TR_NAME("ItemKinds", "26-手套手镯"), 26, kBraceletList, kBraceletRemarks},
    {TR_NAME("ItemKinds", "30-蜡烛、火把、勋章"), 30, {}, kLightRemarks},
    {TR_NAME("ItemKinds", "31-解包物品"), 31, kBundleList, kBundleRemarks},
    {TR_NAME("ItemKinds", "36-书信、灰木、红木、蓝木"), 36, kQuestWoodList, {}},
    {TR_NAME("ItemKinds", "40-肉"), 40, {}, {}},
    {TR_NAME("ItemKinds", "41-特殊证书"), 41, kCertificateList, {}},
    {TR_NAME("ItemKinds", "42-配药材料和火龙神品"), 42, {}, {}},
    {TR_NAME("ItemKinds", "43-矿石"), 43, {}, {}},
    {TR_NAME("ItemKinds", "44-特种物品"), 44, kSpecialGoodsList, {}},
    {TR_NAME("ItemKinds", "45-骰子佛牌"), 45, kDiceList, {}},
    {TR_NAME("ItemKinds", "46-凭证筹码"), 46, kVoucherList, {}},
    {TR_NAME("ItemKinds", "47-金条、砖、盒"), 47, {}, {}},
    {TR_NAME("ItemKinds", "50-介绍信"), 50, {}, {}},
    {TR_NAME("ItemKinds", "52-靴子(特别型)"), 52, {}, {}},
    {TR_NAME("ItemKinds", "53-宝石(特别型)"), 53, {}, {}},
    {TR_NAME("ItemKinds", "54-腰带(特别型)"), 54, {}, {}},
    {TR_NAME("ItemKinds", "60-酒类"), 60, {}, kWineRemarks},
    {TR_NAME("ItemKinds", "62-靴子"), 62, {}, {}},
    {TR_NAME("ItemKinds", "63-宝石"), 63, {}, {}},
    {TR_NAME("ItemKinds", "64-腰带"), 64, {}, {}},
}};

}  // namespace

std::span<const ItemKind> ItemKinds() {
  return kKinds;
}

std::vector<std::string_view> RemarkLines(std::string_view remarks) {
  std::vector<std::string_view> lines;
  if (remarks.empty()) return lines;
  for (;;) {
    const std::size_t cr = remarks.find('\r');
    lines.push_back(remarks.substr(0, cr));
    if (cr == std::string_view::npos) return lines;
    remarks.remove_prefix(cr + 1);
  }
}

}  // namespace gamedb
