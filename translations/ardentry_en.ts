<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>GridPrint</name>
    <message>
        <source>第 %1 页，共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>无法打印。</source>
        <translation>Cannot print.</translation>
    </message>
</context>
<context>
    <name>ItemKinds</name>
    <message>
        <source>0=慢速添加型</source>
        <translation>0=Slow recovery</translation>
    </message>
    <message>
        <source>1=快速添加型</source>
        <translation>1=Instant recovery</translation>
    </message>
    <message>
        <source>2=（神水）型</source>
        <translation>2=(Holy water) type</translation>
    </message>
    <message>
        <source>3=（药瓶1）型</source>
        <translation>3=(Potion bottle 1) type</translation>
    </message>
    <message>
        <source>4=（药瓶2）型</source>
        <translation>4=(Potion bottle 2) type</translation>
    </message>
    <message>
        <source>装配外观(Shape)=决定了药品的作用效果</source>
        <translation>Appearance (Shape)=decides what the potion does</translation>
    </message>
    <message>
        <source>HP增加量(Ac)=生命值增加量</source>
        <translation>HP gain (Ac)=how much HP it restores</translation>
    </message>
    <message>
        <source>MP增加量(Mac)=魔法值增加量</source>
        <translation>MP gain (Mac)=how much MP it restores</translation>
    </message>
    <message>
        <source>作用延时(Mac2)=作用有效时间，单位为秒</source>
        <translation>Duration (Mac2)=how long it works, in seconds</translation>
    </message>
    <message>
        <source>1=（地牢逃脱卷）</source>
        <translation>1=(Dungeon escape scroll)</translation>
    </message>
    <message>
        <source>2=（随机传送卷）</source>
        <translation>2=(Random teleport scroll)</translation>
    </message>
    <message>
        <source>3=（回城卷）</source>
        <translation>3=(Town return scroll)</translation>
    </message>
    <message>
        <source>4=（祝福油）</source>
        <translation>4=(Blessing oil)</translation>
    </message>
    <message>
        <source>5=（行会回城卷）</source>
        <translation>5=(Guild return scroll)</translation>
    </message>
    <message>
        <source>9=修复油等油类</source>
        <translation>9=Repair oil and other oils</translation>
    </message>
    <message>
        <source>10=（战神油）</source>
        <translation>10=(War god oil)</translation>
    </message>
    <message>
        <source>11=（彩票）</source>
        <translation>11=(Lottery ticket)</translation>
    </message>
    <message>
        <source>12=攻、魔、道等各类药水</source>
        <translation>12=Attack, magic, Taoist and other potions</translation>
    </message>
    <message>
        <source>装配外观(Shape)=不等于12时，为一般的卷书、油、彩票物品；等于12时，为特殊药水类物品</source>
        <translation>Appearance (Shape)=other than 12: an ordinary scroll, oil or lottery ticket; 12: a special potion</translation>
    </message>
    <message>
        <source>查看部分shape=12的特殊药品：</source>
        <translation>Some special potions with Shape=12:</translation>
    </message>
    <message>
        <source>&#x3000;攻击力药水：作用延时(Mac2)=180，最低攻击力(Dc)=5，则攻击力增加5，作用延时180秒；</source>
        <translation>  Attack potion: Duration (Mac2)=180 and Min attack (Dc)=5 add 5 attack for 180 seconds;</translation>
    </message>
    <message>
        <source>&#x3000;疾风药水：作用延时(Mac2)=180，攻击加速(Ac2)=1，则攻击速度瞬间提高180秒；</source>
        <translation>  Gale potion: Duration (Mac2)=180 and Attack speed up (Ac2)=1 raise the attack speed at once for 180 seconds;</translation>
    </message>
    <message>
        <source>&#x3000;HP强化水：作用延时(Mac2)=120，HP上限加量(Ac)=50，则HP上限增加50，作用延时120秒</source>
        <translation>  HP boost water: Duration (Mac2)=120 and Max HP gain (Ac)=50 add 50 to max HP for 120 seconds</translation>
    </message>
    <message>
        <source>0=战士技能书</source>
        <translation>0=Warrior skill book</translation>
    </message>
    <message>
        <source>1=法师技能书</source>
        <translation>1=Wizard skill book</translation>
    </message>
    <message>
        <source>2=道士技能书</source>
        <translation>2=Taoist skill book</translation>
    </message>
    <message>
        <source>99=各职业通用技能书</source>
        <translation>99=Skill book for every class</translation>
    </message>
    <message>
        <source>物品名称(Name)=须与技能数据库(Magic)中的技能名称相同，学习所需等级由持久(DuraMax)决定</source>
        <translation>Item name (Name)=must be the name of a skill in the skill table (Magic); the level needed to learn it is the durability (DuraMax)</translation>
    </message>
    <message>
        <source>0=为新武器保留</source>
        <translation>0=Kept for new weapons</translation>
    </message>
    <message>
        <source>1=（木剑、乌木剑）</source>
        <translation>1=(Wooden sword, Ebony sword)</translation>
    </message>
    <message>
        <source>2=（铁剑、青铜剑）</source>
        <translation>2=(Iron sword, Bronze sword)</translation>
    </message>
    <message>
        <source>3=（青铜斧）</source>
        <translation>3=(Bronze axe)</translation>
    </message>
    <message>
        <source>4=（短剑）</source>
        <translation>4=(Short sword)</translation>
    </message>
    <message>
        <source>5=（凌风）</source>
        <translation>5=(Windrider)</translation>
    </message>
    <message>
        <source>6=（破魂、匕首）</source>
        <translation>6=(Soulbreaker, Dagger)</translation>
    </message>
    <message>
        <source>7=（修罗）</source>
        <translation>7=(Asura)</translation>
    </message>
    <message>
        <source>9=（银蛇）</source>
        <translation>9=(Silver serpent)</translation>
    </message>
    <message>
        <source>10=（斩马刀）</source>
        <translation>10=(Horse-cutter blade)</translation>
    </message>
    <message>
        <source>13=（凝霜）</source>
        <translation>13=(Frost)</translation>
    </message>
    <message>
        <source>14=（降魔）</source>
        <translation>14=(Demon queller)</translation>
    </message>
    <message>
        <source>15=（八荒）</source>
        <translation>15=(Eight wilds)</translation>
    </message>
    <message>
        <source>16=（半月）</source>
        <translation>16=(Half moon)</translation>
    </message>
    <message>
        <source>17=（井中月、斩月刀）</source>
        <translation>17=(Moon in the well, Moon-cutter blade)</translation>
    </message>
    <message>
        <source>21=（无极棍）</source>
        <translation>21=(Boundless staff)</translation>
    </message>
    <message>
        <source>22=（血饮）</source>
        <translation>22=(Bloodthirst)</translation>
    </message>
    <message>
        <source>23=（祈祷之刃）</source>
        <translation>23=(Prayer blade)</translation>
    </message>
    <message>
        <source>25=（龙纹剑、龙骨剑）</source>
        <translation>25=(Dragon-pattern sword, Dragonbone sword)</translation>
    </message>
    <message>
        <source>26=（屠龙、GM屠龙）</source>
        <translation>26=(Dragon slayer, GM dragon slayer)</translation>
    </message>
    <message>
        <source>29=（命运之刃）</source>
        <translation>29=(Blade of fate)</translation>
    </message>
    <message>
        <source>30=（赤血魔剑、GM剑）</source>
        <translation>30=(Crimson demon sword, GM sword)</translation>
    </message>
    <message>
        <source>31=（统帅之刃）</source>
        <translation>31=(Commander&apos;s blade)</translation>
    </message>
    <message>
        <source>32=（疆域之杖）</source>
        <translation>32=(Staff of the realm)</translation>
    </message>
    <message>
        <source>33=（玉竹扇）</source>
        <translation>33=(Jade bamboo fan)</translation>
    </message>
    <message>
        <source>8=（炼狱）</source>
        <translation>8=(Purgatory)</translation>
    </message>
    <message>
        <source>11=（裁决之杖）</source>
        <translation>11=(Staff of judgement)</translation>
    </message>
    <message>
        <source>12=（魔杖）</source>
        <translation>12=(Magic wand)</translation>
    </message>
    <message>
        <source>18=（骨玉权杖）</source>
        <translation>18=(Bone-jade sceptre)</translation>
    </message>
    <message>
        <source>19=（海魂）</source>
        <translation>19=(Sea soul)</translation>
    </message>
    <message>
        <source>24=（逍遥扇）</source>
        <translation>24=(Carefree fan)</translation>
    </message>
    <message>
        <source>27=（嗜魂法杖）</source>
        <translation>27=(Soul-eater staff)</translation>
    </message>
    <message>
        <source>28=（怒斩）</source>
        <translation>28=(Wrath cleaver)</translation>
    </message>
    <message>
        <source>攻击加速是准确</source>
        <translation>Attack speed up is accuracy</translation>
    </message>
    <message>
        <source>作用延时是敏捷</source>
        <translation>Duration is agility</translation>
    </message>
    <message>
        <source>源动力是神圣强度</source>
        <translation>Source is holiness and strength</translation>
    </message>
    <message>
        <source>装配外观(Shape)=人物装配外观，该数值相同的物品，在人物外观上看也相同</source>
        <translation>Appearance (Shape)=how the character looks wearing it; items with the same value look the same on the character</translation>
    </message>
    <message>
        <source>强度神圣(Source)=正：强度（建议值：0~100）；负：神圣（建议值：-100~0）</source>
        <translation>Strength or holiness (Source)=positive: strength (suggested 0 to 100); negative: holiness (suggested -100 to 0)</translation>
    </message>
    <message>
        <source>物品外观(Looks)=该数值相同的物品，在物品栏中外观也相同</source>
        <translation>Item look (Looks)=items with the same value look the same in the bag</translation>
    </message>
    <message>
        <source>持久度(DuraMax)=以1000为单位，1000即为1个点的持久</source>
        <translation>Durability (DuraMax)=in thousandths: 1000 is 1 point of durability</translation>
    </message>
    <message>
        <source>幸运(AC)=（建议值：0~100）</source>
        <translation>Luck (AC)=(suggested 0 to 100)</translation>
    </message>
    <message>
        <source>准确(AC2)=（建议值：0~200）</source>
        <translation>Accuracy (AC2)=(suggested 0 to 200)</translation>
    </message>
    <message>
        <source>诅咒(Mac)=（建议值：0~100）</source>
        <translation>Curse (Mac)=(suggested 0 to 100)</translation>
    </message>
    <message>
        <source>攻击速度(Mac2)=计算公式：攻击速度=246+X，X为所填数值，必须为负数，如：攻击速度+6，则设Mac2=-240；建议值：-236~0</source>
        <translation>Attack speed (Mac2)=attack speed is 246+X, X being the value entered, which must be negative: for attack speed +6 set Mac2=-240; suggested -236 to 0</translation>
    </message>
    <message>
        <source>需要等级(Need)与附加条件(NeedLevel)=需要配合使用，Need=0时NeedLevel为所需等级；Need=1时NeedLevel为所需攻击力；Need=2时NeedLevel为所需魔法力；Need=3时NeedLevel为所需道术力</source>
        <translation>Requirement (Need) and its value (NeedLevel)=used together: with Need=0 NeedLevel is the level needed; with Need=1 the attack needed; with Need=2 the magic needed; with Need=3 the Taoism needed</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0-普通材料 1-精制材料</source>
        <translation>Appearance (Shape)=0 ordinary material, 1 refined material</translation>
    </message>
    <message>
        <source>Anicount=酒(Shape)时才能酿造出酒,</source>
        <translation>Anicount=wine can be brewed only with the wine (Shape) set,</translation>
    </message>
    <message>
        <source>保留(Reserved)=材料所具有的酒精度</source>
        <translation>Reserved (Reserved)=the alcohol strength of the material</translation>
    </message>
    <message>
        <source>HP上限加量(AC)=精制材料所具有的品质</source>
        <translation>Max HP gain (AC)=the quality of the refined material</translation>
    </message>
    <message>
        <source>1=布衣</source>
        <translation>1=Cloth robe</translation>
    </message>
    <message>
        <source>2=轻盔</source>
        <translation>2=Light armour</translation>
    </message>
    <message>
        <source>3=重盔</source>
        <translation>3=Heavy armour</translation>
    </message>
    <message>
        <source>4=魔法长袍</source>
        <translation>4=Magic robe</translation>
    </message>
    <message>
        <source>5=灵魂战衣</source>
        <translation>5=Soul battle dress</translation>
    </message>
    <message>
        <source>HP上限和攻击加速是防御上限和下限</source>
        <translation>Max HP and Attack speed up are the upper and lower defence</translation>
    </message>
    <message>
        <source>MP上限和作用延时是魔御上限和下限</source>
        <translation>Max MP and Duration are the upper and lower magic defence</translation>
    </message>
    <message>
        <source>HP上限加量(AC)=酒器的品质，与酒曲、酿酒材料的品质一起决定酿出酒的品质</source>
        <translation>Max HP gain (AC)=the quality of the vessel; with the quality of the yeast and the materials it decides the quality of the wine</translation>
    </message>
    <message>
        <source>保留(Reserved)=酒曲所具有的酒精度，与酿酒材料的酒精度一起决定酿出酒的度数</source>
        <translation>Reserved (Reserved)=the alcohol strength of the yeast; with that of the materials it decides the strength of the wine</translation>
    </message>
    <message>
        <source>HP上限加量(AC)=药材的品质，酿酒时加入药材酿出的是药酒，品质越高药力越强</source>
        <translation>Max HP gain (AC)=the quality of the herb; a herb added when brewing makes medicinal wine, and the higher its quality the stronger the wine</translation>
    </message>
    <message>
        <source>0=按人物等级佩戴（Need=0）</source>
        <translation>0=Worn by character level (Need=0)</translation>
    </message>
    <message>
        <source>1=按攻击力佩戴（Need=1）</source>
        <translation>1=Worn by attack (Need=1)</translation>
    </message>
    <message>
        <source>2=按魔法力佩戴（Need=2）</source>
        <translation>2=Worn by magic (Need=2)</translation>
    </message>
    <message>
        <source>3=按道术力佩戴（Need=3）</source>
        <translation>3=Worn by Taoism (Need=3)</translation>
    </message>
    <message>
        <source>0=普通幸运型项链</source>
        <translation>0=Ordinary luck necklace</translation>
    </message>
    <message>
        <source>120=（技巧项链）</source>
        <translation>120=(Skill necklace)</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通项链；特殊数值使项链带有特殊功能，见左侧列表</source>
        <translation>Appearance (Shape)=0 is an ordinary necklace; special values give it a special power, see the list on the left</translation>
    </message>
    <message>
        <source>魔法躲避(AC2)=每1点为10%的魔法躲避（建议值：0~5）</source>
        <translation>Magic evasion (AC2)=each point is 10% magic evasion (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>诅咒(Mac)=佩戴后增加的诅咒值（建议值：0~10）</source>
        <translation>Curse (Mac)=the curse added while it is worn (suggested 0 to 10)</translation>
    </message>
    <message>
        <source>幸运(Mac2)=佩戴后增加的幸运值（建议值：0~5）</source>
        <translation>Luck (Mac2)=the luck added while it is worn (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>最低攻击力(Dc)=攻击力下限</source>
        <translation>Min attack (Dc)=lower attack</translation>
    </message>
    <message>
        <source>最高攻击力(Dc2)=攻击力上限</source>
        <translation>Max attack (Dc2)=upper attack</translation>
    </message>
    <message>
        <source>最低魔法力(Mc)=魔法力下限</source>
        <translation>Min magic (Mc)=lower magic</translation>
    </message>
    <message>
        <source>最高魔法力(Mc2)=魔法力上限</source>
        <translation>Max magic (Mc2)=upper magic</translation>
    </message>
    <message>
        <source>最低道术力(Sc)=道术力下限</source>
        <translation>Min Taoism (Sc)=lower Taoism</translation>
    </message>
    <message>
        <source>最高道术力(Sc2)=道术力上限</source>
        <translation>Max Taoism (Sc2)=upper Taoism</translation>
    </message>
    <message>
        <source>需要等级(Need)与附加条件(NeedLevel)=Need=0时NeedLevel为所需等级；Need=1、2、3时分别为所需攻击力、魔法力、道术力</source>
        <translation>Requirement (Need) and its value (NeedLevel)=with Need=0 NeedLevel is the level needed; with Need=1, 2 or 3 the attack, magic or Taoism needed</translation>
    </message>
    <message>
        <source>0=普通准确敏捷型项链</source>
        <translation>0=Ordinary accuracy and agility necklace</translation>
    </message>
    <message>
        <source>121=（探测项链）</source>
        <translation>121=(Detection necklace)</translation>
    </message>
    <message>
        <source>122=（记忆项链）</source>
        <translation>122=(Memory necklace)</translation>
    </message>
    <message>
        <source>123=（祈祷项链）</source>
        <translation>123=(Prayer necklace)</translation>
    </message>
    <message>
        <source>124=（魔血项链）</source>
        <translation>124=(Demon blood necklace)</translation>
    </message>
    <message>
        <source>125=（虹魔项链）</source>
        <translation>125=(Rainbow demon necklace)</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通饰品；特殊数值使饰品带有特殊功能，见左侧列表</source>
        <translation>Appearance (Shape)=0 is an ordinary piece; special values give it a special power, see the list on the left</translation>
    </message>
    <message>
        <source>准确(AC2)=佩戴后增加的准确（建议值：0~5）</source>
        <translation>Accuracy (AC2)=the accuracy added while it is worn (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>敏捷(Mac2)=佩戴后增加的敏捷（建议值：0~5）</source>
        <translation>Agility (Mac2)=the agility added while it is worn (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>0=普通体力魔法恢复型项链</source>
        <translation>0=Ordinary HP and MP recovery necklace</translation>
    </message>
    <message>
        <source>体力恢复(AC2)=体力恢复速度加成（建议值：0~5）</source>
        <translation>HP recovery (AC2)=faster HP recovery (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>魔法恢复(Mac2)=魔法恢复速度加成（建议值：0~5）</source>
        <translation>MP recovery (Mac2)=faster MP recovery (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>攻击速度加(AC)=佩戴后提高的攻击速度（建议值：0~5）</source>
        <translation>Attack speed plus (AC)=the attack speed gained while it is worn (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>攻击速度减(Mac)=佩戴后降低的攻击速度（建议值：0~5）</source>
        <translation>Attack speed minus (Mac)=the attack speed lost while it is worn (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>体力恢复和魔法恢复每1点为10%，如AC2=2即体力恢复速度提高20%</source>
        <translation>Each point of HP or MP recovery is 10%: AC2=2 recovers HP 20% faster</translation>
    </message>
    <message>
        <source>0=普通戒指</source>
        <translation>0=Ordinary ring</translation>
    </message>
    <message>
        <source>111=（隐身戒指）</source>
        <translation>111=(Invisibility ring)</translation>
    </message>
    <message>
        <source>112=（传送戒指）</source>
        <translation>112=(Teleport ring)</translation>
    </message>
    <message>
        <source>113=（麻痹戒指）</source>
        <translation>113=(Paralysis ring)</translation>
    </message>
    <message>
        <source>114=（复活戒指）</source>
        <translation>114=(Revival ring)</translation>
    </message>
    <message>
        <source>115=（火焰戒指）</source>
        <translation>115=(Flame ring)</translation>
    </message>
    <message>
        <source>116=（治愈戒指）</source>
        <translation>116=(Healing ring)</translation>
    </message>
    <message>
        <source>117=（超负载戒指）</source>
        <translation>117=(Overload ring)</translation>
    </message>
    <message>
        <source>118=（护身戒指）</source>
        <translation>118=(Guardian ring)</translation>
    </message>
    <message>
        <source>119=（力量戒指）</source>
        <translation>119=(Strength ring)</translation>
    </message>
    <message>
        <source>122=（记忆戒指）</source>
        <translation>122=(Memory ring)</translation>
    </message>
    <message>
        <source>123=（祈祷戒指）</source>
        <translation>123=(Prayer ring)</translation>
    </message>
    <message>
        <source>124=（魔血戒指）</source>
        <translation>124=(Demon blood ring)</translation>
    </message>
    <message>
        <source>125=（虹魔戒指）</source>
        <translation>125=(Rainbow demon ring)</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通戒指；特殊数值使戒指带有特殊功能，与物品名称无关，见左侧列表</source>
        <translation>Appearance (Shape)=0 is an ordinary ring; special values give it a special power whatever its name, see the list on the left</translation>
    </message>
    <message>
        <source>防御(AC/AC2)=防御的下限和上限</source>
        <translation>Defence (AC/AC2)=lower and upper defence</translation>
    </message>
    <message>
        <source>魔御(Mac/Mac2)=魔御的下限和上限</source>
        <translation>Magic defence (Mac/Mac2)=lower and upper magic defence</translation>
    </message>
    <message>
        <source>0=普通特别型戒指</source>
        <translation>0=Ordinary special ring</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通戒指；特殊数值使戒指带有特殊功能，见左侧列表</source>
        <translation>Appearance (Shape)=0 is an ordinary ring; special values give it a special power, see the list on the left</translation>
    </message>
    <message>
        <source>毒物躲避(AC2)=中毒的躲避几率加成（建议值：0~5）</source>
        <translation>Poison evasion (AC2)=a better chance to avoid poison (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>中毒恢复(Mac2)=中毒后的恢复速度加成（建议值：0~5）</source>
        <translation>Poison recovery (Mac2)=faster recovery from poison (suggested 0 to 5)</translation>
    </message>
    <message>
        <source>毒物躲避和中毒恢复每1点为10%，如AC2=3即毒物躲避增加30%</source>
        <translation>Each point of poison evasion or recovery is 10%: AC2=3 adds 30% poison evasion</translation>
    </message>
    <message>
        <source>0=普通特别型手镯</source>
        <translation>0=Ordinary special bracelet</translation>
    </message>
    <message>
        <source>122=（记忆手镯）</source>
        <translation>122=(Memory bracelet)</translation>
    </message>
    <message>
        <source>0=超级蓝毒</source>
        <translation>0=Super blue poison</translation>
    </message>
    <message>
        <source>1=灰色药粉</source>
        <translation>1=Grey powder</translation>
    </message>
    <message>
        <source>2=黄色药粉</source>
        <translation>2=Yellow powder</translation>
    </message>
    <message>
        <source>5=护身符</source>
        <translation>5=Amulet</translation>
    </message>
    <message>
        <source>0=普通手套、手镯</source>
        <translation>0=Ordinary gloves and bracelets</translation>
    </message>
    <message>
        <source>123=（祈祷手镯）</source>
        <translation>123=(Prayer bracelet)</translation>
    </message>
    <message>
        <source>124=（魔血手镯）</source>
        <translation>124=(Demon blood bracelet)</translation>
    </message>
    <message>
        <source>125=（虹魔手镯）</source>
        <translation>125=(Rainbow demon bracelet)</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通手套、手镯；特殊数值使手镯带有特殊功能，见左侧列表</source>
        <translation>Appearance (Shape)=0 is ordinary gloves or a bracelet; special values give the bracelet a special power, see the list on the left</translation>
    </message>
    <message>
        <source>持久度(DuraMax)=蜡烛、火把的可用时间，持久用完即消失</source>
        <translation>Durability (DuraMax)=how long a candle or torch lasts; it is gone when the durability runs out</translation>
    </message>
    <message>
        <source>装配外观(Shape)=勋章在人物身上的外观，蜡烛、火把填0</source>
        <translation>Appearance (Shape)=how a medal looks on the character; 0 for candles and torches</translation>
    </message>
    <message>
        <source>属性字段(AC~Sc2)=勋章可像首饰一样增加防御、魔御、攻击力、魔法力、道术力</source>
        <translation>Attribute fields (AC to Sc2)=a medal can add defence, magic defence, attack, magic and Taoism as jewellery does</translation>
    </message>
    <message>
        <source>1=金创药(小量)包</source>
        <translation>1=Bundle of healing potions (small)</translation>
    </message>
    <message>
        <source>2=魔法药(小量)包</source>
        <translation>2=Bundle of mana potions (small)</translation>
    </message>
    <message>
        <source>3=金创药(中量)包</source>
        <translation>3=Bundle of healing potions (medium)</translation>
    </message>
    <message>
        <source>4=魔法药(中量)包</source>
        <translation>4=Bundle of mana potions (medium)</translation>
    </message>
    <message>
        <source>5=强效金创药包</source>
        <translation>5=Bundle of strong healing potions</translation>
    </message>
    <message>
        <source>6=强效魔法药包</source>
        <translation>6=Bundle of strong mana potions</translation>
    </message>
    <message>
        <source>7=太阳水包</source>
        <translation>7=Bundle of sun water</translation>
    </message>
    <message>
        <source>8=强效太阳水包</source>
        <translation>8=Bundle of strong sun water</translation>
    </message>
    <message>
        <source>9=万年雪霜包</source>
        <translation>9=Bundle of ten-thousand-year snow frost</translation>
    </message>
    <message>
        <source>10=疗伤药包</source>
        <translation>10=Bundle of wound salves</translation>
    </message>
    <message>
        <source>11=地牢逃脱卷包</source>
        <translation>11=Bundle of dungeon escape scrolls</translation>
    </message>
    <message>
        <source>12=随机传送卷包</source>
        <translation>12=Bundle of random teleport scrolls</translation>
    </message>
    <message>
        <source>13=回城卷包</source>
        <translation>13=Bundle of town return scrolls</translation>
    </message>
    <message>
        <source>14=行会回城卷包</source>
        <translation>14=Bundle of guild return scrolls</translation>
    </message>
    <message>
        <source>15=超级金创药包</source>
        <translation>15=Bundle of super healing potions</translation>
    </message>
    <message>
        <source>16=超级魔法药包</source>
        <translation>16=Bundle of super mana potions</translation>
    </message>
    <message>
        <source>17=祝福油包</source>
        <translation>17=Bundle of blessing oil</translation>
    </message>
    <message>
        <source>18=修复油包</source>
        <translation>18=Bundle of repair oil</translation>
    </message>
    <message>
        <source>19=护身符包</source>
        <translation>19=Bundle of amulets</translation>
    </message>
    <message>
        <source>装配外观(Shape)=解包代码，须与解包列表(UnbindList.txt)中的代码对应，决定解出的物品</source>
        <translation>Appearance (Shape)=the unbundle code; it must match a code in the unbundle list (UnbindList.txt), which decides what comes out</translation>
    </message>
    <message>
        <source>Anicount=不为0时不解包，双击后执行QFunction脚本中的@StdModeFunc段，段号即该值</source>
        <translation>Anicount=when not 0 the item is not unbundled: a double click runs the @StdModeFunc section of the QFunction script whose number is this value</translation>
    </message>
    <message>
        <source>0=（书信、灰木、红木、蓝木）任务用物品</source>
        <translation>0=(Letter, grey wood, red wood, blue wood) quest items</translation>
    </message>
    <message>
        <source>0=（沃玛号角）建立行会的凭证</source>
        <translation>0=(Woma horn) token for founding a guild</translation>
    </message>
    <message>
        <source>1=（祖玛头像）任务凭证</source>
        <translation>1=(Zuma head) quest token</translation>
    </message>
    <message>
        <source>0=任务、活动用的特种物品</source>
        <translation>0=Special items for quests and events</translation>
    </message>
    <message>
        <source>1=（宝箱钥匙）</source>
        <translation>1=(Treasure chest key)</translation>
    </message>
    <message>
        <source>0=（骰子）</source>
        <translation>0=(Dice)</translation>
    </message>
    <message>
        <source>1=（佛牌）</source>
        <translation>1=(Buddha tablet)</translation>
    </message>
    <message>
        <source>2=（护身佛牌）</source>
        <translation>2=(Guardian Buddha tablet)</translation>
    </message>
    <message>
        <source>0=各类凭证，由NPC脚本兑换</source>
        <translation>0=Vouchers of every kind, redeemed by NPC scripts</translation>
    </message>
    <message>
        <source>1=（筹码）</source>
        <translation>1=(Chips)</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0-普通酒 1-药酒</source>
        <translation>Appearance (Shape)=0 ordinary wine, 1 medicinal wine</translation>
    </message>
    <message>
        <source>保留(Reserved)=酒的酒精度，饮用后增加醉酒度</source>
        <translation>Reserved (Reserved)=the alcohol strength of the wine; drinking it adds to drunkenness</translation>
    </message>
    <message>
        <source>HP上限加量(AC)=酒的品质，药酒品质越高增加的药力值越多</source>
        <translation>Max HP gain (AC)=the quality of the wine; the better a medicinal wine, the more potency it adds</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>0-药品</source>
        <translation>0-Potions</translation>
    </message>
    <message>
        <source>1-干肉</source>
        <translation>1-Dried meat</translation>
    </message>
    <message>
        <source>2-药</source>
        <translation>2-Medicine</translation>
    </message>
    <message>
        <source>3-卷书、油、水</source>
        <translation>3-Scrolls, oils, waters</translation>
    </message>
    <message>
        <source>4-书籍</source>
        <translation>4-Books</translation>
    </message>
    <message>
        <source>5-武器1</source>
        <translation>5-Weapons 1</translation>
    </message>
    <message>
        <source>6-武器2</source>
        <translation>6-Weapons 2</translation>
    </message>
    <message>
        <source>7-气血石、千里传音</source>
        <translation>7-Vitality stones, far-speech</translation>
    </message>
    <message>
        <source>8-酿酒材料</source>
        <translation>8-Brewing materials</translation>
    </message>
    <message>
        <source>9-酿酒水材料</source>
        <translation>9-Brewing water</translation>
    </message>
    <message>
        <source>10-男衣</source>
        <translation>10-Men&apos;s clothes</translation>
    </message>
    <message>
        <source>11-女衣</source>
        <translation>11-Women&apos;s clothes</translation>
    </message>
    <message>
        <source>12-酒器</source>
        <translation>12-Wine vessels</translation>
    </message>
    <message>
        <source>13-酒曲</source>
        <translation>13-Yeast</translation>
    </message>
    <message>
        <source>14-酿酒药材</source>
        <translation>14-Brewing herbs</translation>
    </message>
    <message>
        <source>15-头盔</source>
        <translation>15-Helmets</translation>
    </message>
    <message>
        <source>16-斗笠</source>
        <translation>16-Bamboo hats</translation>
    </message>
    <message>
        <source>19-项链（幸运型）</source>
        <translation>19-Necklaces (luck)</translation>
    </message>
    <message>
        <source>20-项链（准确敏捷型）</source>
        <translation>20-Necklaces (accuracy and agility)</translation>
    </message>
    <message>
        <source>21-项链（体力魔法恢复型）</source>
        <translation>21-Necklaces (HP and MP recovery)</translation>
    </message>
    <message>
        <source>22-戒指</source>
        <translation>22-Rings</translation>
    </message>
    <message>
        <source>23-戒指（特别型）</source>
        <translation>23-Rings (special)</translation>
    </message>
    <message>
        <source>24-手镯（特别型）</source>
        <translation>24-Bracelets (special)</translation>
    </message>
    <message>
        <source>25-毒符</source>
        <translation>25-Poisons and charms</translation>
    </message>
    <message>
        <source>26-手套手镯</source>
        <translation>26-Gloves and bracelets</translation>
    </message>
    <message>
        <source>30-蜡烛、火把、勋章</source>
        <translation>30-Candles, torches, medals</translation>
    </message>
    <message>
        <source>31-解包物品</source>
        <translation>31-Bundles</translation>
    </message>
    <message>
        <source>36-书信、灰木、红木、蓝木</source>
        <translation>36-Letters, grey, red and blue wood</translation>
    </message>
    <message>
        <source>40-肉</source>
        <translation>40-Meat</translation>
    </message>
    <message>
        <source>41-特殊证书</source>
        <translation>41-Special certificates</translation>
    </message>
    <message>
        <source>42-配药材料和火龙神品</source>
        <translation>42-Potion ingredients and fire dragon relics</translation>
    </message>
    <message>
        <source>43-矿石</source>
        <translation>43-Ores</translation>
    </message>
    <message>
        <source>44-特种物品</source>
        <translation>44-Special items</translation>
    </message>
    <message>
        <source>45-骰子佛牌</source>
        <translation>45-Dice and Buddha tablets</translation>
    </message>
    <message>
        <source>46-凭证筹码</source>
        <translation>46-Vouchers and chips</translation>
    </message>
    <message>
        <source>47-金条、砖、盒</source>
        <translation>47-Gold bars, bricks, boxes</translation>
    </message>
    <message>
        <source>50-介绍信</source>
        <translation>50-Letters of introduction</translation>
    </message>
    <message>
        <source>52-靴子(特别型)</source>
        <translation>52-Boots (special)</translation>
    </message>
    <message>
        <source>53-宝石(特别型)</source>
        <translation>53-Gems (special)</translation>
    </message>
    <message>
        <source>54-腰带(特别型)</source>
        <translation>54-Belts (special)</translation>
    </message>
    <message>
        <source>60-酒类</source>
        <translation>60-Wines</translation>
    </message>
    <message>
        <source>62-靴子</source>
        <translation>62-Boots</translation>
    </message>
    <message>
        <source>63-宝石</source>
        <translation>63-Gems</translation>
    </message>
    <message>
        <source>64-腰带</source>
        <translation>64-Belts</translation>
    </message>
</context>
<context>
    <name>TDBGridEh</name>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>Whole cell</source>
        <translation>Whole cell</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Find next</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Column:</source>
        <translation>Column:</translation>
    </message>
    <message>
        <source>No further cell holds &quot;%1&quot;.</source>
        <translation>No further cell holds &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>All columns</source>
        <translation>All columns</translation>
    </message>
</context>
<context>
    <name>TDBNavigator</name>
    <message>
        <source>Go to the first record</source>
        <translation>Go to the first record</translation>
    </message>
    <message>
        <source>Go to the previous record</source>
        <translation>Go to the previous record</translation>
    </message>
    <message>
        <source>Go to the next record</source>
        <translation>Go to the next record</translation>
    </message>
    <message>
        <source>Go to the last record</source>
        <translation>Go to the last record</translation>
    </message>
    <message>
        <source>Insert a new record here</source>
        <translation>Insert a new record here</translation>
    </message>
    <message>
        <source>Delete this record from the table (asks first)</source>
        <translation>Delete this record from the table (asks first)</translation>
    </message>
    <message>
        <source>Edit this record</source>
        <translation>Edit this record</translation>
    </message>
    <message>
        <source>Write the changed record to the table file</source>
        <translation>Write the changed record to the table file</translation>
    </message>
    <message>
        <source>Drop the changes to this record</source>
        <translation>Drop the changes to this record</translation>
    </message>
    <message>
        <source>Read the table file again, as another program may have changed it</source>
        <translation>Read the table file again, as another program may have changed it</translation>
    </message>
</context>
<context>
    <name>TDatabasePage</name>
    <message>
        <source>数据库(*.DB)|*.DB</source>
        <translation>Database (*.DB)|*.DB</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt</source>
        <translation>Text files (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>技能</source>
        <translation>Skills</translation>
    </message>
    <message>
        <source>在你的版本目录下没有找到魔法数据库!!</source>
        <translation>The skill table was not found in your server folder!</translation>
    </message>
    <message>
        <source>没有可导出的数据,请复核!!!</source>
        <translation>There is no data to export. Please check!</translation>
    </message>
    <message>
        <source>技能数据导出成功!!!</source>
        <translation>Skill data exported successfully!</translation>
    </message>
    <message>
        <source>怪物</source>
        <translation>Monsters</translation>
    </message>
    <message>
        <source>在你的版本目录下没有找到怪物数据库!!</source>
        <translation>The monster table was not found in your server folder!</translation>
    </message>
    <message>
        <source>物怪数据导出成功!!!</source>
        <translation>Monster data exported successfully!</translation>
    </message>
    <message>
        <source>物品</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>在你的版本目录下没有找到物品数据库!!</source>
        <translation>The item table was not found in your server folder!</translation>
    </message>
    <message>
        <source>There are no export data, please review!!!</source>
        <translation>There is no data to export. Please check!</translation>
    </message>
    <message>
        <source>物品数据导出成功!!!</source>
        <translation>Item data exported successfully!</translation>
    </message>
    <message>
        <source>说明：
职业(Job)：0-战士
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000; 1-法师
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000; 2-道士

添加、修改数据时请尽量参照已
有数据，以免出错，影响服务器
运行！</source>
        <translation>Notes:
Job: 0 - Warrior
     1 - Wizard
     2 - Taoist

When adding or changing data,
follow the existing records as
closely as you can, so that no
mistake stops the server!</translation>
    </message>
    <message>
        <source>说明：
不死系(Undead)：0-否，1-
是

视觉范围(CoolEye)：怪物
对玩家的“视觉”范围，和
等级有关

经验值(Exp)：怪物被杀死
后所得经验值

行走步伐(WalkStep)：即一
步跨几格

攻击速度(ATTACK_SPD)：两
次攻击的时间间隔，值越小
攻击越快，毫秒单位

添加、修改数据时请尽量参
照已有数据，以免出错，影
响服务器运行！</source>
        <translation>Notes:
Undead: 0 - no, 1 - yes

CoolEye: how far the monster
&quot;sees&quot; players; depends on
its level

Exp: the experience gained
by killing the monster

WalkStep: how many cells
one step covers

ATTACK_SPD: the time between
two attacks in milliseconds;
the smaller, the faster

When adding or changing data,
follow the existing records as
closely as you can, so that no
mistake stops the server!</translation>
    </message>
    <message>
        <source>Server folder:</source>
        <translation>Server folder:</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>Change…</translation>
    </message>
    <message>
        <source>单行导出</source>
        <translation>Export row</translation>
    </message>
    <message>
        <source>查找名称：</source>
        <translation>Find name:</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>备份库</source>
        <translation>Back up</translation>
    </message>
    <message>
        <source>恢复库</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>全部导出</source>
        <translation>Export all</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Delete record?</translation>
    </message>
    <message>
        <source>合计:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>修炼经验：</source>
        <translation>Training experience:</translation>
    </message>
    <message>
        <source>1级技能</source>
        <translation>Level 1</translation>
    </message>
    <message>
        <source>2级技能</source>
        <translation>Level 2</translation>
    </message>
    <message>
        <source>3级技能</source>
        <translation>Level 3</translation>
    </message>
    <message>
        <source>修改经验</source>
        <translation>Change experience</translation>
    </message>
    <message>
        <source>注意:修改为选定等级技能所坜的经验,即此等级技能的所有技能修炼经验.</source>
        <translation>Note: sets the training experience of the chosen level for every skill, that is, all skills&apos; experience at this level.</translation>
    </message>
    <message>
        <source>记录过滤</source>
        <translation>Record filter</translation>
    </message>
    <message>
        <source>过滤号：</source>
        <translation>Item kind:</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>参考帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>No server folder is chosen yet. Press &quot;Change…&quot; above and choose the game server&apos;s folder (the one that holds Mud2/DB).</source>
        <translation>No server folder is chosen yet. Press &quot;Change…&quot; above and choose the game server&apos;s folder (the one that holds Mud2/DB).</translation>
    </message>
    <message>
        <source>The table file %1 was not found.</source>
        <translation>The table file %1 was not found.</translation>
    </message>
    <message>
        <source>The table %1 is closed.</source>
        <translation>The table %1 is closed.</translation>
    </message>
    <message>
        <source>This table can only be read: </source>
        <translation>This table can only be read: </translation>
    </message>
    <message>
        <source>(not chosen)</source>
        <translation>(not chosen)</translation>
    </message>
    <message>
        <source>Choose the game server&apos;s folder</source>
        <translation>Choose the game server&apos;s folder</translation>
    </message>
    <message>
        <source>No further record contains &quot;%1&quot;.</source>
        <translation>No further record contains &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 was backed up to &quot;%2&quot;.</source>
        <translation>%1 was backed up to &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot replace &quot;%2&quot;: %3. Nothing was replaced.</source>
        <translation>&quot;%1&quot; cannot replace &quot;%2&quot;: %3. Nothing was replaced.</translation>
    </message>
    <message>
        <source>确定所选文件是你所需的数据库吗？<byte value="xd"/>(所选的库将替代现有的库)<byte value="xd"/><byte value="xd"/></source>
        <translation>Is the chosen file the table you want?<byte value="xd"/>(It will replace the current table.)<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>No need to export data records！</source>
        <translation>No need to export data records!</translation>
    </message>
    <message>
        <source>The file already exists, overwrite</source>
        <translation>The file already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>Set the level %1 training experience of every skill to %2?</source>
        <translation>Set the level %1 training experience of every skill to %2?</translation>
    </message>
    <message>
        <source>The record being edited has not been written. Drop the edit and read the table again?</source>
        <translation>The record being edited has not been written. Drop the edit and read the table again?</translation>
    </message>
    <message>
        <source>The table %1 cannot be opened:
%2</source>
        <translation>The table %1 cannot be opened:
%2</translation>
    </message>
    <message>
        <source>%1 exists. Replace it?</source>
        <translation>%1 exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>TErrorBoxApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TFormDel</name>
    <message>
        <source>Photo ID</source>
        <translation>Photo ID</translation>
    </message>
    <message>
        <source>Start Num：</source>
        <translation>Start Num:</translation>
    </message>
    <message>
        <source>End Num：</source>
        <translation>End Num:</translation>
    </message>
    <message>
        <source>Remove method</source>
        <translation>Remove method</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>请输入正确的编号</source>
        <translation>Please enter valid entry numbers</translation>
    </message>
    <message>
        <source>删除成功</source>
        <translation>Deleted successfully</translation>
    </message>
    <message>
        <source>删除失败
</source>
        <translation>Delete failed
</translation>
    </message>
    <message>
        <source>Remove entries %1 to %2 (%3 entries)?</source>
        <translation>Remove entries %1 to %2 (%3 entries)?</translation>
    </message>
    <message>
        <source>remove %1..%2</source>
        <translation>remove %1..%2</translation>
    </message>
    <message>
        <source>blank %1..%2</source>
        <translation>blank %1..%2</translation>
    </message>
    <message>
        <source>Blanked successfully</source>
        <translation>Blanked successfully</translation>
    </message>
    <message>
        <source>
It cannot be undone afterwards: it removes more than %1 MB.</source>
        <translation>
It cannot be undone afterwards: it removes more than %1 MB.</translation>
    </message>
</context>
<context>
    <name>TFrmAbout</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>Version information</translation>
    </message>
    <message>
        <source>软件名称:</source>
        <translation>Product name:</translation>
    </message>
    <message>
        <source>软件版本:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>更新日期:</source>
        <translation>Build date:</translation>
    </message>
    <message>
        <source>程序制作:</source>
        <translation>Made by:</translation>
    </message>
    <message>
        <source>官 方 站:</source>
        <translation>Web site:</translation>
    </message>
    <message>
        <source>程 序 站:</source>
        <translation>Forum:</translation>
    </message>
    <message>
        <source>This program is free to use for maintaining your own game server&apos;s client art.
It comes with no warranty of any kind.
Keep backups of the libraries you edit.</source>
        <translation>This program is free to use for maintaining your own game server&apos;s client art.
It comes with no warranty of any kind.
Keep backups of the libraries you edit.</translation>
    </message>
    <message>
        <source>Use it only on files you have the right to change.
The authors are not liable for any loss.
See the README for how to use it.</source>
        <translation>Use it only on files you have the right to change.
The authors are not liable for any loss.
See the README for how to use it.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ardentry project</source>
        <translation>Ardentry project</translation>
    </message>
</context>
<context>
    <name>TFrmAddOneWil</name>
    <message>
        <source>Import Pic：</source>
        <translation>Import Pic:</translation>
    </message>
    <message>
        <source>Import method</source>
        <translation>Import method</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose File</translation>
    </message>
    <message>
        <source>请选择要添加图片文件!</source>
        <translation>Please choose the picture file to add!</translation>
    </message>
    <message>
        <source>加入图片成功！</source>
        <translation>Picture added successfully!</translation>
    </message>
    <message>
        <source>加入图片失败！
</source>
        <translation>Failed to add the picture!
</translation>
    </message>
    <message>
        <source>X：</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y：</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>insert before %1</source>
        <translation>insert before %1</translation>
    </message>
    <message>
        <source>add picture</source>
        <translation>add picture</translation>
    </message>
    <message>
        <source>Picture inserted successfully!</source>
        <translation>Picture inserted successfully!</translation>
    </message>
</context>
<context>
    <name>TFrmAddWil</name>
    <message>
        <source>Import content</source>
        <translation>Import content</translation>
    </message>
    <message>
        <source>Image + Cords</source>
        <translation>Image + Cords</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Cords</source>
        <translation>Cords</translation>
    </message>
    <message>
        <source>Folder：</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Photo index</source>
        <translation>Photo index</translation>
    </message>
    <message>
        <source>Start Num：</source>
        <translation>Start Num:</translation>
    </message>
    <message>
        <source>End：</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>Import method</source>
        <translation>Import method</translation>
    </message>
    <message>
        <source>Add to end</source>
        <translation>Add to end</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Coordinate access</source>
        <translation>Coordinate access</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Same cords</source>
        <translation>Same cords</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>坐标所在文件夹：</source>
        <translation>Offsets folder:</translation>
    </message>
    <message>
        <source>图片所在文件夹：</source>
        <translation>Pictures folder:</translation>
    </message>
    <message>
        <source>批量导入成功！</source>
        <translation>Batch import succeeded!</translation>
    </message>
    <message>
        <source>批量导入失败！</source>
        <translation>Batch import failed!</translation>
    </message>
    <message>
        <source>图片数目不够！</source>
        <translation>Not enough pictures!</translation>
    </message>
    <message>
        <source>
These pictures could not be read and were stored as 4 x 1 black entries:</source>
        <translation>
These pictures could not be read and were stored as 4 x 1 black entries:</translation>
    </message>
    <message>
        <source>请输入图片所在路径!</source>
        <translation>Please enter the folder of the pictures!</translation>
    </message>
    <message>
        <source>请输入正确的编号!</source>
        <translation>Please enter a valid entry number!</translation>
    </message>
    <message>
        <source>请输入正确的编号</source>
        <translation>Please enter valid entry numbers</translation>
    </message>
    <message>
        <source>请输入正确的格式</source>
        <translation>Please enter numbers in the right format</translation>
    </message>
    <message>
        <source>import at the end</source>
        <translation>import at the end</translation>
    </message>
    <message>
        <source>import before %1</source>
        <translation>import before %1</translation>
    </message>
    <message>
        <source>import over %1..%2</source>
        <translation>import over %1..%2</translation>
    </message>
    <message>
        <source>pictures %1..%2</source>
        <translation>pictures %1..%2</translation>
    </message>
    <message>
        <source>offsets %1..%2</source>
        <translation>offsets %1..%2</translation>
    </message>
    <message>
        <source>The batch import was stopped; the library was not changed.</source>
        <translation>The batch import was stopped; the library was not changed.</translation>
    </message>
    <message>
        <source>%1 of the %2 entries %3..%4 have no offset file in this folder and will get the offsets 0,0. Go on?</source>
        <translation>%1 of the %2 entries %3..%4 have no offset file in this folder and will get the offsets 0,0. Go on?</translation>
    </message>
    <message>
        <source>
%1 offset files were used; %2 entries got 0,0.</source>
        <translation>
%1 offset files were used; %2 entries got 0,0.</translation>
    </message>
</context>
<context>
    <name>TFrmConvertWil</name>
    <message>
        <source>Convert library</source>
        <translation>Convert library</translation>
    </message>
    <message>
        <source>New library:</source>
        <translation>New library:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Layout:</source>
        <translation>Layout:</translation>
    </message>
    <message>
        <source>ZEV2 Format(1) (FileType 0)</source>
        <translation>ZEV2 Format(1) (FileType 0)</translation>
    </message>
    <message>
        <source>ZEV2 Format(2) (FileType 1)</source>
        <translation>ZEV2 Format(2) (FileType 1)</translation>
    </message>
    <message>
        <source>EI3 (FileType 2, 65536 colours)</source>
        <translation>EI3 (FileType 2, 65536 colours)</translation>
    </message>
    <message>
        <source>WIS (.wis, 256 colours)</source>
        <translation>WIS (.wis, 256 colours)</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Colours:</translation>
    </message>
    <message>
        <source>256</source>
        <translation>256</translation>
    </message>
    <message>
        <source>65536</source>
        <translation>65536</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>请先打开wil文件！</source>
        <translation>Please open a library first!</translation>
    </message>
    <message>
        <source>Enter the name of the new library</source>
        <translation>Enter the name of the new library</translation>
    </message>
    <message>
        <source>%1 exists. Replace it?</source>
        <translation>%1 exists. Replace it?</translation>
    </message>
    <message>
        <source>Converted: %1 entries</source>
        <translation>Converted: %1 entries</translation>
    </message>
</context>
<context>
    <name>TFrmMain</name>
    <message>
        <source>数据库管理</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>File：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Jump</source>
        <translation>Jump</translation>
    </message>
    <message>
        <source>Autoplay</source>
        <translation>Autoplay</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Lead in</source>
        <translation>Lead in</translation>
    </message>
    <message>
        <source>Lead out</source>
        <translation>Lead out</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Type：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Size：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>No：</source>
        <translation>No:</translation>
    </message>
    <message>
        <source>Display Control</source>
        <translation>Display Control</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>Auto Zoom</source>
        <translation>Auto Zoom</translation>
    </message>
    <message>
        <source>其他工具</source>
        <translation>Other tools</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>数据文件(*.DB)|*.DB</source>
        <translation>Data files (*.DB)|*.DB</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>Save File</translation>
    </message>
    <message>
        <source>All files|*.*</source>
        <translation>All files|*.*</translation>
    </message>
    <message>
        <source>Open Picture</source>
        <translation>Open Picture</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>选择保存文件路径</source>
        <translation>Choose the folder to save to</translation>
    </message>
    <message>
        <source>Export pictures success！</source>
        <translation>Picture exported successfully!</translation>
    </message>
    <message>
        <source>Successful import!</source>
        <translation>Successful import!</translation>
    </message>
    <message>
        <source>Failed to import!</source>
        <translation>Failed to import!</translation>
    </message>
    <message>
        <source>Wil/Wis File(*.*)|*.*</source>
        <translation>Wil/Wis File(*.*)|*.*</translation>
    </message>
    <message>
        <source>Protected or damaged file！</source>
        <translation>Protected or damaged file!</translation>
    </message>
    <message>
        <source>No library opened yet</source>
        <translation>No library opened yet</translation>
    </message>
    <message>
        <source>Read-only: this library can be viewed and exported, not changed</source>
        <translation>Read-only: this library can be viewed and exported, not changed</translation>
    </message>
    <message>
        <source>ZEV2 Format(1)</source>
        <translation>ZEV2 Format(1)</translation>
    </message>
    <message>
        <source>ZEV2 Format(2)</source>
        <translation>ZEV2 Format(2)</translation>
    </message>
    <message>
        <source>EI3 Format(1)</source>
        <translation>EI3 Format(1)</translation>
    </message>
    <message>
        <source>EI3 Format(2)</source>
        <translation>EI3 Format(2)</translation>
    </message>
    <message>
        <source>WIS Format</source>
        <translation>WIS Format</translation>
    </message>
    <message>
        <source>Color(%1)</source>
        <translation>Color(%1)</translation>
    </message>
    <message>
        <source>Change the picture abscissa </source>
        <translation>Change the picture abscissa </translation>
    </message>
    <message>
        <source> Please enter picture abscissa：</source>
        <translation> Please enter picture abscissa:</translation>
    </message>
    <message>
        <source>Change the picture ordinate </source>
        <translation>Change the picture ordinate </translation>
    </message>
    <message>
        <source> Please enter picture ordinate：</source>
        <translation> Please enter picture ordinate:</translation>
    </message>
    <message>
        <source>Please enter the correct format</source>
        <translation>Please enter the correct format</translation>
    </message>
    <message>
        <source>Jump </source>
        <translation>Jump </translation>
    </message>
    <message>
        <source> Please enter a picture index：</source>
        <translation> Please enter a picture index:</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Cords</source>
        <comment>cross-hair</comment>
        <translation>Cross-hair</translation>
    </message>
    <message>
        <source>Cords</source>
        <comment>place by offsets</comment>
        <translation>Place by offsets</translation>
    </message>
    <message>
        <source>Draws a cross-hair through the middle of the preview</source>
        <translation>Draws a cross-hair through the middle of the preview</translation>
    </message>
    <message>
        <source>Places the entry by its drawing offsets from the middle of the preview, as the game draws it</source>
        <translation>Places the entry by its drawing offsets from the middle of the preview, as the game draws it</translation>
    </message>
    <message>
        <source>lead in %1</source>
        <translation>lead in %1</translation>
    </message>
    <message>
        <source>X of %1</source>
        <translation>X of %1</translation>
    </message>
    <message>
        <source>Y of %1</source>
        <translation>Y of %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Open library...</source>
        <translation>&amp;Open library...</translation>
    </message>
    <message>
        <source>&amp;Recent libraries</source>
        <translation>&amp;Recent libraries</translation>
    </message>
    <message>
        <source>&amp;New library...</source>
        <translation>&amp;New library...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Add picture...</source>
        <translation>&amp;Add picture...</translation>
    </message>
    <message>
        <source>&amp;Import folder...</source>
        <translation>&amp;Import folder...</translation>
    </message>
    <message>
        <source>&amp;Lead in picture...</source>
        <translation>&amp;Lead in picture...</translation>
    </message>
    <message>
        <source>&amp;Delete entries...</source>
        <translation>&amp;Delete entries...</translation>
    </message>
    <message>
        <source>&amp;Copy offsets</source>
        <translation>&amp;Copy offsets</translation>
    </message>
    <message>
        <source>&amp;Paste offsets</source>
        <translation>&amp;Paste offsets</translation>
    </message>
    <message>
        <source>&amp;Move offsets</source>
        <translation>&amp;Move offsets</translation>
    </message>
    <message>
        <source>Left by 1</source>
        <translation>Left by 1</translation>
    </message>
    <message>
        <source>Right by 1</source>
        <translation>Right by 1</translation>
    </message>
    <message>
        <source>Up by 1</source>
        <translation>Up by 1</translation>
    </message>
    <message>
        <source>Down by 1</source>
        <translation>Down by 1</translation>
    </message>
    <message>
        <source>Left by 10</source>
        <translation>Left by 10</translation>
    </message>
    <message>
        <source>Right by 10</source>
        <translation>Right by 10</translation>
    </message>
    <message>
        <source>Up by 10</source>
        <translation>Up by 10</translation>
    </message>
    <message>
        <source>Down by 10</source>
        <translation>Down by 10</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>Zoom &amp;in</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>Zoom &amp;out</translation>
    </message>
    <message>
        <source>&amp;Auto Zoom</source>
        <translation>&amp;Auto Zoom</translation>
    </message>
    <message>
        <source>&amp;Transparent</source>
        <translation>&amp;Transparent</translation>
    </message>
    <message>
        <source>&amp;Skip blank entries</source>
        <translation>&amp;Skip blank entries</translation>
    </message>
    <message>
        <source>&amp;Cross-hair</source>
        <translation>&amp;Cross-hair</translation>
    </message>
    <message>
        <source>&amp;Place by offsets</source>
        <translation>&amp;Place by offsets</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>Another program has changed the library since this change, so it cannot be undone; nothing was written.</source>
        <translation>Another program has changed the library since this change, so it cannot be undone; nothing was written.</translation>
    </message>
    <message>
        <source>Another program has changed the library since this change was undone, so it cannot be redone; nothing was written.</source>
        <translation>Another program has changed the library since this change was undone, so it cannot be redone; nothing was written.</translation>
    </message>
    <message>
        <source>Nothing was changed:
</source>
        <translation>Nothing was changed:
</translation>
    </message>
    <message>
        <source>paste offsets %1..%2</source>
        <translation>paste offsets %1..%2</translation>
    </message>
    <message>
        <source>The offsets could not be pasted:
</source>
        <translation>The offsets could not be pasted:
</translation>
    </message>
    <message>
        <source>&amp;Undo the last record written</source>
        <translation>&amp;Undo the last record written</translation>
    </message>
    <message>
        <source>&amp;Undo (not available)</source>
        <translation>&amp;Undo (not available)</translation>
    </message>
    <message>
        <source>Undo is not available: the last change replaced or wrote more than %1 MB</source>
        <translation>Undo is not available: the last change replaced or wrote more than %1 MB</translation>
    </message>
    <message>
        <source>Undo is not available: an entry of the last change cannot be read whole</source>
        <translation>Undo is not available: an entry of the last change cannot be read whole</translation>
    </message>
    <message>
        <source>&amp;Redo the last record undone</source>
        <translation>&amp;Redo the last record undone</translation>
    </message>
    <message>
        <source>A .wis file holds its entry table itself: it has no index to rebuild</source>
        <translation>A .wis file holds its entry table itself: it has no index to rebuild</translation>
    </message>
    <message>
        <source>Rebuild the index of %1 from its data file? The old index is kept beside the new one.</source>
        <translation>Rebuild the index of %1 from its data file? The old index is kept beside the new one.</translation>
    </message>
    <message>
        <source>Nothing to save: every byte of the library is listed</source>
        <translation>Nothing to save: every byte of the library is listed</translation>
    </message>
    <message>
        <source>Compacted: %1 bytes saved</source>
        <translation>Compacted: %1 bytes saved</translation>
    </message>
    <message>
        <source>Rebuild the index from the data file (Repair...)?</source>
        <translation>Rebuild the index from the data file (Repair...)?</translation>
    </message>
    <message>
        <source>Con&amp;vert...</source>
        <translation>Con&amp;vert...</translation>
    </message>
    <message>
        <source>&amp;Repair...</source>
        <translation>&amp;Repair...</translation>
    </message>
    <message>
        <source>&amp;Compact</source>
        <translation>&amp;Compact</translation>
    </message>
    <message>
        <source>图库</source>
        <translation>Libraries</translation>
    </message>
    <message>
        <source>All pictures (*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif)|*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|PNG, JPEG and GIF (*.png;*.jpg;*.jpeg;*.gif)|*.png;*.jpg;*.jpeg;*.gif</source>
        <translation>All pictures (*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif)|*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|PNG, JPEG and GIF (*.png;*.jpg;*.jpeg;*.gif)|*.png;*.jpg;*.jpeg;*.gif</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Icons (*.ico)|*.ico</source>
        <translation>Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Icons (*.ico)|*.ico</translation>
    </message>
    <message>
        <source>Cannot write the picture &quot;%1&quot; as %2</source>
        <translation>Cannot write the picture &quot;%1&quot; as %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an entry number</source>
        <translation>&quot;%1&quot; is not an entry number</translation>
    </message>
    <message>
        <source>There is no entry %1: the library holds no entries</source>
        <translation>There is no entry %1: the library holds no entries</translation>
    </message>
    <message>
        <source>There is no entry %1: the library holds entries 0 to %2</source>
        <translation>There is no entry %1: the library holds entries 0 to %2</translation>
    </message>
    <message>
        <source>%1 exists. Replace it?</source>
        <translation>%1 exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>TFrmNewWil</name>
    <message>
        <source>Folder：</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>New data：</source>
        <translation>New data:</translation>
    </message>
    <message>
        <source>Coordinate access</source>
        <translation>Coordinate access</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Same cords</source>
        <translation>Same cords</translation>
    </message>
    <message>
        <source>Source palette</source>
        <translation>Source palette</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Bmp File</source>
        <translation>Bmp File</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>请输入图片所在路径!</source>
        <translation>Please enter the folder of the pictures!</translation>
    </message>
    <message>
        <source>请输入新建数据文件名!</source>
        <translation>Please enter the name of the new library!</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; exists. Replace it with the new one?</source>
        <translation>The library &quot;%1&quot; exists. Replace it with the new one?</translation>
    </message>
    <message>
        <source>建立新文件成功!</source>
        <translation>New library created successfully!</translation>
    </message>
    <message>
        <source>建立新文件失败!
</source>
        <translation>Failed to create the new library!
</translation>
    </message>
    <message>
        <source>Layout:</source>
        <translation>Layout:</translation>
    </message>
    <message>
        <source>ZEV2 Format(1) (FileType 0)</source>
        <translation>ZEV2 Format(1) (FileType 0)</translation>
    </message>
    <message>
        <source>ZEV2 Format(2) (FileType 1)</source>
        <translation>ZEV2 Format(2) (FileType 1)</translation>
    </message>
    <message>
        <source>EI3 (FileType 2, 65536 colours)</source>
        <translation>EI3 (FileType 2, 65536 colours)</translation>
    </message>
    <message>
        <source>WIS (.wis, 256 colours)</source>
        <translation>WIS (.wis, 256 colours)</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Colours:</translation>
    </message>
    <message>
        <source>256</source>
        <translation>256</translation>
    </message>
    <message>
        <source>65536</source>
        <translation>65536</translation>
    </message>
</context>
<context>
    <name>TFrmOutWil</name>
    <message>
        <source>Folder：</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Photo index</source>
        <translation>Photo index</translation>
    </message>
    <message>
        <source>Start Num：</source>
        <translation>Start Num:</translation>
    </message>
    <message>
        <source>End Num：</source>
        <translation>End Num:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>请先打开wil文件！</source>
        <translation>Please open a library first!</translation>
    </message>
    <message>
        <source>请输入正确的编号</source>
        <translation>Please enter valid entry numbers</translation>
    </message>
    <message>
        <source>请输入导出的位置！</source>
        <translation>Please enter the folder to export to!</translation>
    </message>
    <message>
        <source>导出已停止：</source>
        <translation>Export stopped: </translation>
    </message>
    <message>
        <source>批量导出图片成功！</source>
        <translation>Pictures exported successfully!</translation>
    </message>
    <message>
        <source>PNG pictures, black transparent</source>
        <translation>PNG pictures, black transparent</translation>
    </message>
</context>
<context>
    <name>TOtherToolsPage</name>
    <message>
        <source>颜色配置</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Ardentry 示例文字</source>
        <translation>Ardentry sample text</translation>
    </message>
    <message>
        <source>物品数据库扩展</source>
        <translation>Item table extension</translation>
    </message>
    <message>
        <source>物品重新排序</source>
        <translation>Reorder items</translation>
    </message>
    <message>
        <source>保存路径：</source>
        <translation>Save to:</translation>
    </message>
    <message>
        <source>数据库转换</source>
        <translation>Convert table</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>Used from the next start of Ardentry.</source>
        <translation>Used from the next start of Ardentry.</translation>
    </message>
    <message>
        <source>Item database extension completed！</source>
        <translation>Item database extension completed!</translation>
    </message>
</context>
<context>
    <name>TRunDialog</name>
    <message>
        <source>Select folder</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>TTable</name>
    <message>
        <source>record %1, %2: %3</source>
        <translation>record %1, %2: %3</translation>
    </message>
</context>
<context>
    <name>filesafe</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Cannot write file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>It is not a regular file</source>
        <translation>It is not a regular file</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Not saved: the save of &quot;%1&quot; before it failed</source>
        <translation>Not saved: the save of &quot;%1&quot; before it failed</translation>
    </message>
    <message>
        <source>Cannot put the new file in place of &quot;%1&quot;. %2</source>
        <translation>Cannot put the new file in place of &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>The new file of &quot;%1&quot; was not put in place; the change is finished the next time the file is opened</source>
        <translation>The new file of &quot;%1&quot; was not put in place; the change is finished the next time the file is opened</translation>
    </message>
    <message>
        <source>The new file &quot;%1&quot; is missing</source>
        <translation>The new file &quot;%1&quot; is missing</translation>
    </message>
    <message>
        <source>%1; the files are part changed, and the change is finished the next time they are opened</source>
        <translation>%1; the files are part changed, and the change is finished the next time they are opened</translation>
    </message>
    <message>
        <source>%1; undoing it failed too</source>
        <translation>%1; undoing it failed too</translation>
    </message>
    <message>
        <source>%1; the change was undone and the files are as they were</source>
        <translation>%1; the change was undone and the files are as they were</translation>
    </message>
    <message>
        <source>Cannot begin the change: cannot write &quot;%1&quot;. %2</source>
        <translation>Cannot begin the change: cannot write &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>An earlier change of these files is not finished (&quot;%1&quot;)</source>
        <translation>An earlier change of these files is not finished (&quot;%1&quot;)</translation>
    </message>
    <message>
        <source>Cannot finish the change begun in &quot;%1&quot;: %2</source>
        <translation>Cannot finish the change begun in &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot finish the change begun in &quot;%1&quot;: it is damaged or names files that are not its own. Restore the files from a backup, then remove it</source>
        <translation>Cannot finish the change begun in &quot;%1&quot;: it is damaged or names files that are not its own. Restore the files from a backup, then remove it</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>gamedb</name>
    <message>
        <source>stopped before it was written</source>
        <translation>stopped before it was written</translation>
    </message>
    <message>
        <source>record %1, field %2: %3</source>
        <translation>record %1, field %2: %3</translation>
    </message>
    <message>
        <source>was written, but the files of the table it replaced could not be removed: %1; remove them before the server reads it</source>
        <translation>was written, but the files of the table it replaced could not be removed: %1; remove them before the server reads it</translation>
    </message>
    <message>
        <source>is a folder, not a table</source>
        <translation>is a folder, not a table</translation>
    </message>
    <message>
        <source>cannot open: %1</source>
        <translation>cannot open: %1</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>is larger than any table</source>
        <translation>is larger than any table</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>cannot read: %1</translation>
    </message>
    <message>
        <source>%1 is outside the %2 range -%3 to %3</source>
        <translation>%1 is outside the %2 range -%3 to %3</translation>
    </message>
    <message>
        <source>%1 bytes do not fit in a field of %2</source>
        <translation>%1 bytes do not fit in a field of %2</translation>
    </message>
    <message>
        <source>the text holds a NUL byte, which would end it</source>
        <translation>the text holds a NUL byte, which would end it</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a decimal number</source>
        <translation>&quot;%1&quot; is not a decimal number</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has more than %2 decimal places</source>
        <translation>&quot;%1&quot; has more than %2 decimal places</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has more than %2 digits before the point</source>
        <translation>&quot;%1&quot; has more than %2 digits before the point</translation>
    </message>
    <message>
        <source>%1 is not a logical value (0 or 1)</source>
        <translation>%1 is not a logical value (0 or 1)</translation>
    </message>
    <message>
        <source>this NaN would read back as NULL</source>
        <translation>this NaN would read back as NULL</translation>
    </message>
    <message>
        <source>%1 fields keep their data in the .MB file, which is not written</source>
        <translation>%1 fields keep their data in the .MB file, which is not written</translation>
    </message>
    <message>
        <source>record %1 needs an autoincrement number, and every number up to %2 is taken</source>
        <translation>record %1 needs an autoincrement number, and every number up to %2 is taken</translation>
    </message>
    <message>
        <source>record %1 has %2 values for %3 fields</source>
        <translation>record %1 has %2 values for %3 fields</translation>
    </message>
    <message>
        <source>record %1: the key field %2 is empty; a keyed table&apos;s records need every key field</source>
        <translation>record %1: the key field %2 is empty; a keyed table&apos;s records need every key field</translation>
    </message>
    <message>
        <source>key violation: records %1 and %2 both have the key (%3)</source>
        <translation>key violation: records %1 and %2 both have the key (%3)</translation>
    </message>
    <message>
        <source>the table is not open</source>
        <translation>the table is not open</translation>
    </message>
    <message>
        <source>can only be read: %1</source>
        <translation>can only be read: %1</translation>
    </message>
    <message>
        <source>the record is no longer as it was written; nothing was written</source>
        <translation>the record is no longer as it was written; nothing was written</translation>
    </message>
    <message>
        <source>cannot write the new table</source>
        <translation>cannot write the new table</translation>
    </message>
    <message>
        <source>%1: %2: %3</source>
        <translation>%1: %2: %3</translation>
    </message>
    <message>
        <source>cannot create a file beside it</source>
        <translation>cannot create a file beside it</translation>
    </message>
    <message>
        <source>cannot write the new file</source>
        <translation>cannot write the new file</translation>
    </message>
    <message>
        <source>cannot put the new file on the disk</source>
        <translation>cannot put the new file on the disk</translation>
    </message>
    <message>
        <source>cannot put the new file in place</source>
        <translation>cannot put the new file in place</translation>
    </message>
    <message>
        <source>cannot find it</source>
        <translation>cannot find it</translation>
    </message>
    <message>
        <source>cannot find its folder</source>
        <translation>cannot find its folder</translation>
    </message>
    <message>
        <source>cannot write it</source>
        <translation>cannot write it</translation>
    </message>
    <message>
        <source>cannot read it</source>
        <translation>cannot read it</translation>
    </message>
    <message>
        <source>the filter &quot;%1&quot; is not of the form FIELD = NUMBER</source>
        <translation>the filter &quot;%1&quot; is not of the form FIELD = NUMBER</translation>
    </message>
    <message>
        <source>the filter names no field of the table: %1</source>
        <translation>the filter names no field of the table: %1</translation>
    </message>
    <message>
        <source>the filter&apos;s field %1 is a %2 field, not a whole number</source>
        <translation>the filter&apos;s field %1 is a %2 field, not a whole number</translation>
    </message>
    <message>
        <source>cannot copy the table: %1; nothing was changed</source>
        <translation>cannot copy the table: %1; nothing was changed</translation>
    </message>
    <message>
        <source>cannot be locked: no lock file can be made beside it (%1), so it cannot be changed there; nothing was written</source>
        <translation>cannot be locked: no lock file can be made beside it (%1), so it cannot be changed there; nothing was written</translation>
    </message>
    <message>
        <source>is being changed by another program; nothing was written. Try again when that change has finished.</source>
        <translation>is being changed by another program; nothing was written. Try again when that change has finished.</translation>
    </message>
    <message>
        <source>cannot be locked: its folder %1 does not exist</source>
        <translation>cannot be locked: its folder %1 does not exist</translation>
    </message>
    <message>
        <source>cannot open its lock file %1: %2</source>
        <translation>cannot open its lock file %1: %2</translation>
    </message>
    <message>
        <source>it is not a table that can be read (%1)</source>
        <translation>it is not a table that can be read (%1)</translation>
    </message>
    <message>
        <source>its fields (names, types or sizes) are not those of %1, so it is another table</source>
        <translation>its fields (names, types or sizes) are not those of %1, so it is another table</translation>
    </message>
    <message>
        <source>it has memo or blob fields but no memo file (.MB) beside it, so their contents would be lost</source>
        <translation>it has memo or blob fields but no memo file (.MB) beside it, so their contents would be lost</translation>
    </message>
    <message>
        <source>cannot read its index %1</source>
        <translation>cannot read its index %1</translation>
    </message>
    <message>
        <source>was changed by another program since it was read; nothing was written. Read the table again and make the change there.</source>
        <translation>was changed by another program since it was read; nothing was written. Read the table again and make the change there.</translation>
    </message>
    <message>
        <source>is not keyed: it has no primary index</source>
        <translation>is not keyed: it has no primary index</translation>
    </message>
    <message>
        <source>%1 is not %2</source>
        <translation>%1 is not %2</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>a whole number</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>a date (YYYY-MM-DD)</source>
        <translation>a date (YYYY-MM-DD)</translation>
    </message>
    <message>
        <source>a time (HH:MM:SS or HH:MM:SS.mmm)</source>
        <translation>a time (HH:MM:SS or HH:MM:SS.mmm)</translation>
    </message>
    <message>
        <source>hexadecimal bytes</source>
        <translation>hexadecimal bytes</translation>
    </message>
    <message>
        <source>a date and time (YYYY-MM-DD HH:MM:SS or HH:MM:SS.mmm)</source>
        <translation>a date and time (YYYY-MM-DD HH:MM:SS or HH:MM:SS.mmm)</translation>
    </message>
    <message>
        <source>a logical value (true, false, 1 or 0)</source>
        <translation>a logical value (true, false, 1 or 0)</translation>
    </message>
    <message>
        <source>a %1 field cannot be edited here</source>
        <translation>a %1 field cannot be edited here</translation>
    </message>
    <message>
        <source>truncated header: the file has %1 bytes</source>
        <translation>truncated header: the file has %1 bytes</translation>
    </message>
    <message>
        <source>unknown version id %1</source>
        <translation>unknown version id %1</translation>
    </message>
    <message>
        <source>file type %1 is not a data table (.DB)</source>
        <translation>file type %1 is not a data table (.DB)</translation>
    </message>
    <message>
        <source>truncated header: it takes %1 bytes, the file has %2</source>
        <translation>truncated header: it takes %1 bytes, the file has %2</translation>
    </message>
    <message>
        <source>header size %1 is too small</source>
        <translation>header size %1 is too small</translation>
    </message>
    <message>
        <source>block size %1 KiB is outside 1 to 32</source>
        <translation>block size %1 KiB is outside 1 to 32</translation>
    </message>
    <message>
        <source>the table has no fields</source>
        <translation>the table has no fields</translation>
    </message>
    <message>
        <source>%1 fields do not fit in a header of %2 bytes</source>
        <translation>%1 fields do not fit in a header of %2 bytes</translation>
    </message>
    <message>
        <source>the field names run past the header</source>
        <translation>the field names run past the header</translation>
    </message>
    <message>
        <source>field %1 has no name</source>
        <translation>field %1 has no name</translation>
    </message>
    <message>
        <source>field %1 (%2)</source>
        <translation>field %1 (%2)</translation>
    </message>
    <message>
        <source>%1 has the unknown type %2</source>
        <translation>%1 has the unknown type %2</translation>
    </message>
    <message>
        <source>%1 of type %2 has the invalid size %3</source>
        <translation>%1 of type %2 has the invalid size %3</translation>
    </message>
    <message>
        <source>a keyed table with %1 key fields of %2</source>
        <translation>a keyed table with %1 key fields of %2</translation>
    </message>
    <message>
        <source>record size %1 is not the sum of the field sizes (%2)</source>
        <translation>record size %1 is not the sum of the field sizes (%2)</translation>
    </message>
    <message>
        <source>record size %1 does not fit in a block of %2 bytes</source>
        <translation>record size %1 does not fit in a block of %2 bytes</translation>
    </message>
    <message>
        <source>the header counts %1 blocks, the file holds %2</source>
        <translation>the header counts %1 blocks, the file holds %2</translation>
    </message>
    <message>
        <source>first block %1 is past the last block %2</source>
        <translation>first block %1 is past the last block %2</translation>
    </message>
    <message>
        <source>block %1</source>
        <translation>block %1</translation>
    </message>
    <message>
        <source>the header</source>
        <translation>the header</translation>
    </message>
    <message>
        <source>%1 points to block %2, past the last block %3</source>
        <translation>%1 points to block %2, past the last block %3</translation>
    </message>
    <message>
        <source>block %1 points to itself</source>
        <translation>block %1 points to itself</translation>
    </message>
    <message>
        <source>the block chain loops back to block %1</source>
        <translation>the block chain loops back to block %1</translation>
    </message>
    <message>
        <source>block %1 is cut off before its header ends</source>
        <translation>block %1 is cut off before its header ends</translation>
    </message>
    <message>
        <source>block %1 names block %2 as its previous one, not %3</source>
        <translation>block %1 names block %2 as its previous one, not %3</translation>
    </message>
    <message>
        <source>block %1 has a bad record size word %2 for records of %3 bytes</source>
        <translation>block %1 has a bad record size word %2 for records of %3 bytes</translation>
    </message>
    <message>
        <source>block %1 is cut off inside its records</source>
        <translation>block %1 is cut off inside its records</translation>
    </message>
    <message>
        <source>the header counts %1 records, the block chain holds %2</source>
        <translation>the header counts %1 records, the block chain holds %2</translation>
    </message>
    <message>
        <source>the header names block %1 as the last one, the chain ends at block %2</source>
        <translation>the header names block %1 as the last one, the chain ends at block %2</translation>
    </message>
    <message>
        <source>the file is read-only: it can be viewed and exported, but not changed</source>
        <translation>the file is read-only: it can be viewed and exported, but not changed</translation>
    </message>
    <message>
        <source>the table is encrypted; its records cannot be read</source>
        <translation>the table is encrypted; its records cannot be read</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>the character &quot;%1&quot; cannot be written in code page %2</source>
        <translation>the character &quot;%1&quot; cannot be written in code page %2</translation>
    </message>
    <message>
        <source>has no field %1</source>
        <translation>has no field %1</translation>
    </message>
    <message>
        <source>%1 holds more than one table named %2 in different letter case</source>
        <translation>%1 holds more than one table named %2 in different letter case</translation>
    </message>
    <message>
        <source>%1: cannot be loaded: %2</source>
        <translation>%1: cannot be loaded: %2</translation>
    </message>
    <message>
        <source>cannot look at %1: %2</source>
        <translation>cannot look at %1: %2</translation>
    </message>
    <message>
        <source>cannot follow the link %1: %2</source>
        <translation>cannot follow the link %1: %2</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 is a folder</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>cannot read %1: not a regular file</source>
        <translation>cannot read %1: not a regular file</translation>
    </message>
    <message>
        <source>cannot give the copy the owner of %1: %2</source>
        <translation>cannot give the copy the owner of %1: %2</translation>
    </message>
    <message>
        <source>cannot create a file beside %1: %2</source>
        <translation>cannot create a file beside %1: %2</translation>
    </message>
    <message>
        <source>cannot give the copy the permissions of %1: %2</source>
        <translation>cannot give the copy the permissions of %1: %2</translation>
    </message>
    <message>
        <source>cannot write the copy of %1: %2</source>
        <translation>cannot write the copy of %1: %2</translation>
    </message>
    <message>
        <source>cannot put the copy of %1 on the disk: %2</source>
        <translation>cannot put the copy of %1 on the disk: %2</translation>
    </message>
    <message>
        <source>cannot copy the table onto itself: %1 is the same file as %2; nothing was changed</source>
        <translation>cannot copy the table onto itself: %1 is the same file as %2; nothing was changed</translation>
    </message>
    <message>
        <source>%1 has two %2 files beside it (%3, %4); remove the one that does not belong to it</source>
        <translation>%1 has two %2 files beside it (%3, %4); remove the one that does not belong to it</translation>
    </message>
    <message>
        <source>%1 (no %2.DB in %3)</source>
        <translation>%1 (no %2.DB in %3)</translation>
    </message>
    <message>
        <source>cannot lock the copy of %1: %2</source>
        <translation>cannot lock the copy of %1: %2</translation>
    </message>
    <message>
        <source>cannot copy the table: %1</source>
        <translation>cannot copy the table: %1</translation>
    </message>
    <message>
        <source>the header to keep has %1 bytes, not %2</source>
        <translation>the header to keep has %1 bytes, not %2</translation>
    </message>
    <message>
        <source>%1 records need %2 blocks; a table holds at most 65535</source>
        <translation>%1 records need %2 blocks; a table holds at most 65535</translation>
    </message>
    <message>
        <source>the header to start from has %1 bytes, not %2</source>
        <translation>the header to start from has %1 bytes, not %2</translation>
    </message>
    <message>
        <source>a table needs at least one field</source>
        <translation>a table needs at least one field</translation>
    </message>
    <message>
        <source>%1 fields are more than 255</source>
        <translation>%1 fields are more than 255</translation>
    </message>
    <message>
        <source>a field name holds a NUL byte</source>
        <translation>a field name holds a NUL byte</translation>
    </message>
    <message>
        <source>records of %1 bytes do not fit in blocks of %2</source>
        <translation>records of %1 bytes do not fit in blocks of %2</translation>
    </message>
    <message>
        <source>the name does not fit in the header&apos;s %1 bytes</source>
        <translation>the name does not fit in the header&apos;s %1 bytes</translation>
    </message>
    <message>
        <source>the field names take more room than a header has</source>
        <translation>the field names take more room than a header has</translation>
    </message>
    <message>
        <source>field %1 of type %2 cannot take %3 bytes</source>
        <translation>field %1 of type %2 cannot take %3 bytes</translation>
    </message>
    <message>
        <source>its key does not fit in an index header</source>
        <translation>its key does not fit in an index header</translation>
    </message>
    <message>
        <source>is encrypted: its keys cannot be read</source>
        <translation>is encrypted: its keys cannot be read</translation>
    </message>
    <message>
        <source>its key is too long for the index&apos;s blocks</source>
        <translation>its key is too long for the index&apos;s blocks</translation>
    </message>
    <message>
        <source>one block of its index would stand for %1 records, more than its count holds</source>
        <translation>one block of its index would stand for %1 records, more than its count holds</translation>
    </message>
    <message>
        <source>its index needs more than 65535 blocks</source>
        <translation>its index needs more than 65535 blocks</translation>
    </message>
    <message>
        <source>%1 beside it is not a regular file</source>
        <translation>%1 beside it is not a regular file</translation>
    </message>
    <message>
        <source>file type %1 is not a secondary index (.Xnn)</source>
        <translation>file type %1 is not a secondary index (.Xnn)</translation>
    </message>
    <message>
        <source>a secondary index cannot be kept with it: %1</source>
        <translation>a secondary index cannot be kept with it: %1</translation>
    </message>
    <message>
        <source>its %1 fields (%2 in the key) are not indexed fields, the table&apos;s %3 key fields and a block number</source>
        <translation>its %1 fields (%2 in the key) are not indexed fields, the table&apos;s %3 key fields and a block number</translation>
    </message>
    <message>
        <source>the table has no field %1 of its type and size</source>
        <translation>the table has no field %1 of its type and size</translation>
    </message>
    <message>
        <source>its field %1 is not the table&apos;s key field %2</source>
        <translation>its field %1 is not the table&apos;s key field %2</translation>
    </message>
    <message>
        <source>its last field %1 is not a block number</source>
        <translation>its last field %1 is not a block number</translation>
    </message>
    <message>
        <source>its records of %1 bytes do not fit the table</source>
        <translation>its records of %1 bytes do not fit the table</translation>
    </message>
    <message>
        <source>the records of this secondary index are missing</source>
        <translation>the records of this secondary index are missing</translation>
    </message>
    <message>
        <source>cannot read it: %1</source>
        <translation>cannot read it: %1</translation>
    </message>
    <message>
        <source>cannot write the new %1</source>
        <translation>cannot write the new %1</translation>
    </message>
    <message>
        <source>is missing: the table keeps its memos and blobs there</source>
        <translation>is missing: the table keeps its memos and blobs there</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes does not start a block</source>
        <translation>the item at %1 of %2 bytes does not start a block</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes lies past the end of the file</source>
        <translation>the item at %1 of %2 bytes lies past the end of the file</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes is in a block of type %3</source>
        <translation>the item at %1 of %2 bytes is in a block of type %3</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes is %3 bytes long in its block</source>
        <translation>the item at %1 of %2 bytes is %3 bytes long in its block</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes is in a block that counts no blocks</source>
        <translation>the item at %1 of %2 bytes is in a block that counts no blocks</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes names slot %3 of 64</source>
        <translation>the item at %1 of %2 bytes names slot %3 of 64</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes names an empty slot</source>
        <translation>the item at %1 of %2 bytes names an empty slot</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes runs past its block or the file</source>
        <translation>the item at %1 of %2 bytes runs past its block or the file</translation>
    </message>
</context>
<context>
    <name>imagelib</name>
    <message>
        <source>DIB is invalid</source>
        <translation>DIB is invalid</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>DIB cannot be made</source>
        <translation>DIB cannot be made</translation>
    </message>
    <message>
        <source>PixelFormat in invalid</source>
        <translation>PixelFormat in invalid</translation>
    </message>
    <message>
        <source>Bitcount in invalid (%1)</source>
        <translation>Bitcount in invalid (%1)</translation>
    </message>
    <message>
        <source>Unsupported BMP compression (%1): only uncompressed, RLE8, RLE4 and bitfields pictures can be read</source>
        <translation>Unsupported BMP compression (%1): only uncompressed, RLE8, RLE4 and bitfields pictures can be read</translation>
    </message>
    <message>
        <source>Entries of 24-bit libraries cannot be written: their pixel layout is not defined</source>
        <translation>Entries of 24-bit libraries cannot be written: their pixel layout is not defined</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels does not fit an entry: its width rounded up to a multiple of 4 and its height must be at most %3</source>
        <translation>A picture of %1 x %2 pixels does not fit an entry: its width rounded up to a multiple of 4 and its height must be at most %3</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be listed: %2</source>
        <translation>The folder &quot;%1&quot; cannot be listed: %2</translation>
    </message>
    <message>
        <source>Cannot lock file &quot;%1&quot;. %2</source>
        <translation>Cannot lock file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; of &quot;%2&quot; does not exist</source>
        <translation>The folder &quot;%1&quot; of &quot;%2&quot; does not exist</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; is being changed by another program; nothing was written. Try again when that change has finished.</source>
        <translation>The library &quot;%1&quot; is being changed by another program; nothing was written. Try again when that change has finished.</translation>
    </message>
    <message>
        <source>Another program holds it</source>
        <translation>Another program holds it</translation>
    </message>
    <message>
        <source>The files of &quot;%1&quot; lie in different folders (through links): it cannot be rewritten safely</source>
        <translation>The files of &quot;%1&quot; lie in different folders (through links): it cannot be rewritten safely</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Cannot write file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; ended before %2 bytes</source>
        <translation>File &quot;%1&quot; ended before %2 bytes</translation>
    </message>
    <message>
        <source>The new file &quot;%1&quot; is missing or incomplete; the library was not changed</source>
        <translation>The new file &quot;%1&quot; is missing or incomplete; the library was not changed</translation>
    </message>
    <message>
        <source>The new files of &quot;%1&quot; were not put in place</source>
        <translation>The new files of &quot;%1&quot; were not put in place</translation>
    </message>
    <message>
        <source>%1: metafile pictures (.emf, .wmf) cannot be drawn here</source>
        <translation>%1: metafile pictures (.emf, .wmf) cannot be drawn here</translation>
    </message>
    <message>
        <source>%1: unknown picture file extension (%2)</source>
        <translation>%1: unknown picture file extension (%2)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 is not a library file: part of its path is a file.</source>
        <translation>%1 is not a library file: part of its path is a file.</translation>
    </message>
    <message>
        <source>%1 不存在.</source>
        <translation>%1 does not exist.</translation>
    </message>
    <message>
        <source>%1 cannot be read. %2</source>
        <translation>%1 cannot be read. %2</translation>
    </message>
    <message>
        <source>%1 is a folder, not a library file.</source>
        <translation>%1 is a folder, not a library file.</translation>
    </message>
    <message>
        <source>%1 is not a library file (it is a device, pipe or socket).</source>
        <translation>%1 is not a library file (it is a device, pipe or socket).</translation>
    </message>
    <message>
        <source>A change to &quot;%1&quot; was interrupted while it was being put in place, and it cannot be finished here (the folder cannot be changed by this user, or another program is still at it). Open the library once as a user who may change its folder, and the change is finished.</source>
        <translation>A change to &quot;%1&quot; was interrupted while it was being put in place, and it cannot be finished here (the folder cannot be changed by this user, or another program is still at it). Open the library once as a user who may change its folder, and the change is finished.</translation>
    </message>
    <message>
        <source>The library&apos;s index cannot be read: %1</source>
        <translation>The library&apos;s index cannot be read: %1</translation>
    </message>
    <message>
        <source>Every slot of the index &quot;%1&quot; is negative: it lists no entry</source>
        <translation>Every slot of the index &quot;%1&quot; is negative: it lists no entry</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too short to hold an entry table</source>
        <translation>&quot;%1&quot; is too short to hold an entry table</translation>
    </message>
    <message>
        <source>The entry table of &quot;%1&quot; starts outside the file</source>
        <translation>The entry table of &quot;%1&quot; starts outside the file</translation>
    </message>
    <message>
        <source>The data file &quot;%1&quot; is %2 bytes, shorter than its header and palette (%3 bytes): it is damaged</source>
        <translation>The data file &quot;%1&quot; is %2 bytes, shorter than its header and palette (%3 bytes): it is damaged</translation>
    </message>
    <message>
        <source>The entry count in the header of &quot;%1&quot; is damaged (%2)</source>
        <translation>The entry count in the header of &quot;%1&quot; is damaged (%2)</translation>
    </message>
    <message>
        <source>The header of &quot;%1&quot; counts %2 entries, but its index &quot;%3&quot; lists %4: the count is damaged, and only the %4 listed entries can be read</source>
        <translation>The header of &quot;%1&quot; counts %2 entries, but its index &quot;%3&quot; lists %4: the count is damaged, and only the %4 listed entries can be read</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; was changed by another program. It has been read again and nothing was written; check the entry and try again.</source>
        <translation>The library &quot;%1&quot; was changed by another program. It has been read again and nothing was written; check the entry and try again.</translation>
    </message>
    <message>
        <source>Entry %1 is not in the library</source>
        <translation>Entry %1 is not in the library</translation>
    </message>
    <message>
        <source>The library cannot grow past 2 GB: its index holds 32-bit offsets</source>
        <translation>The library cannot grow past 2 GB: its index holds 32-bit offsets</translation>
    </message>
    <message>
        <source>Entry %1 is damaged: its header is not in the file</source>
        <translation>Entry %1 is damaged: its header is not in the file</translation>
    </message>
    <message>
        <source>This library (FileColorCount 16777216) cannot be changed: the layout of its 24-bit entries is not defined</source>
        <translation>This library (FileColorCount 16777216) cannot be changed: the layout of its 24-bit entries is not defined</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; is read-only: it can be viewed and exported, but not changed</source>
        <translation>The library &quot;%1&quot; is read-only: it can be viewed and exported, but not changed</translation>
    </message>
    <message>
        <source>%1. The library can be viewed and exported, but it cannot be changed.</source>
        <translation>%1. The library can be viewed and exported, but it cannot be changed.</translation>
    </message>
    <message>
        <source>No library is open</source>
        <translation>No library is open</translation>
    </message>
    <message>
        <source>Entry %1 is damaged: its header is not in the file; nothing was written</source>
        <translation>Entry %1 is damaged: its header is not in the file; nothing was written</translation>
    </message>
    <message>
        <source>Entry %1 is damaged: its pixels run past the end of the file; nothing was written</source>
        <translation>Entry %1 is damaged: its pixels run past the end of the file; nothing was written</translation>
    </message>
    <message>
        <source>Entries %1 are not in the library, which holds %2</source>
        <translation>Entries %1 are not in the library, which holds %2</translation>
    </message>
    <message>
        <source>The library cannot hold that many entries</source>
        <translation>The library cannot hold that many entries</translation>
    </message>
    <message>
        <source>Stopped before entry %1: the library was not changed</source>
        <translation>Stopped before entry %1: the library was not changed</translation>
    </message>
    <message>
        <source>New entry %1 is not a %2-bit entry picture</source>
        <translation>New entry %1 is not a %2-bit entry picture</translation>
    </message>
    <message>
        <source>Stopped before the new files were put in place: the library was not changed</source>
        <translation>Stopped before the new files were put in place: the library was not changed</translation>
    </message>
    <message>
        <source>Cannot give the new file the owner, group and access list of &quot;%1&quot;: %2; the library was not changed</source>
        <translation>Cannot give the new file the owner, group and access list of &quot;%1&quot;: %2; the library was not changed</translation>
    </message>
    <message>
        <source>The bytes to write are incomplete</source>
        <translation>The bytes to write are incomplete</translation>
    </message>
    <message>
        <source>The library is shorter than expected; nothing was written</source>
        <translation>The library is shorter than expected; nothing was written</translation>
    </message>
    <message>
        <source>An entry of %1 x %2 pixels cannot be written in this layout (at most %3 pixels a side)</source>
        <translation>An entry of %1 x %2 pixels cannot be written in this layout (at most %3 pixels a side)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a .wis file: its entry table is in the file itself, and it has no index to rebuild</source>
        <translation>&quot;%1&quot; is a .wis file: its entry table is in the file itself, and it has no index to rebuild</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a library: its header is none of the known layouts</source>
        <translation>&quot;%1&quot; is not a library: its header is none of the known layouts</translation>
    </message>
    <message>
        <source>Entries found: %1 (in stored order)
Index slots: %2, %3 of them kept from the old index
Unread: %4 bytes from offset %5</source>
        <translation>Entries found: %1 (in stored order)
Index slots: %2, %3 of them kept from the old index
Unread: %4 bytes from offset %5</translation>
    </message>
    <message>
        <source>%1
The old index is kept as %2</source>
        <translation>%1
The old index is kept as %2</translation>
    </message>
    <message>
        <source>%1
The data file&apos;s entry count is now %2</source>
        <translation>%1
The data file&apos;s entry count is now %2</translation>
    </message>
    <message>
        <source>%1. Repair the index before compacting the library.</source>
        <translation>%1. Repair the index before compacting the library.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written: no new file can be made in its folder. %2</source>
        <translation>&quot;%1&quot; cannot be written: no new file can be made in its folder. %2</translation>
    </message>
    <message>
        <source>This library (.wis) cannot be changed: there is no Hair.wil beside it to take its palette from</source>
        <translation>This library (.wis) cannot be changed: there is no Hair.wil beside it to take its palette from</translation>
    </message>
    <message>
        <source>%1
%2 slots of the old index are left out: no entry is left for them</source>
        <translation>%1
%2 slots of the old index are left out: no entry is left for them</translation>
    </message>
    <message>
        <source>Entry %1 is damaged: its table record is shorter than an entry header; nothing was written</source>
        <translation>Entry %1 is damaged: its table record is shorter than an entry header; nothing was written</translation>
    </message>
</context>
<context>
    <name>libedit</name>
    <message>
        <source>Offset file &quot;%1&quot; is not a regular file</source>
        <translation>Offset file &quot;%1&quot; is not a regular file</translation>
    </message>
    <message>
        <source>Offset file &quot;%1&quot; does not hold two lines</source>
        <translation>Offset file &quot;%1&quot; does not hold two lines</translation>
    </message>
    <message>
        <source>Offset file &quot;%1&quot; does not hold two lines in its first 4096 bytes</source>
        <translation>Offset file &quot;%1&quot; does not hold two lines in its first 4096 bytes</translation>
    </message>
    <message>
        <source>Stopped before %1</source>
        <translation>Stopped before %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds %2 bitmaps, fewer than the %3 entries of the range; nothing was written</source>
        <translation>The folder &quot;%1&quot; holds %2 bitmaps, fewer than the %3 entries of the range; nothing was written</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be listed: %2</source>
        <translation>The folder &quot;%1&quot; cannot be listed: %2</translation>
    </message>
    <message>
        <source>Entries %1..%2 are not in the library</source>
        <translation>Entries %1..%2 are not in the library</translation>
    </message>
    <message>
        <source>The folder holds no bitmap to take the palette from</source>
        <translation>The folder holds no bitmap to take the palette from</translation>
    </message>
    <message>
        <source>This bitmap has no colour table to take the palette from (it is not 8 bits or fewer a pixel)</source>
        <translation>This bitmap has no colour table to take the palette from (it is not 8 bits or fewer a pixel)</translation>
    </message>
    <message>
        <source>Stopped before this bitmap</source>
        <translation>Stopped before this bitmap</translation>
    </message>
    <message>
        <source>The library would pass 2 GB: its index holds 32-bit offsets</source>
        <translation>The library would pass 2 GB: its index holds 32-bit offsets</translation>
    </message>
    <message>
        <source>No library is open</source>
        <translation>No library is open</translation>
    </message>
    <message>
        <source>%1. Repair the index before converting the library.</source>
        <translation>%1. Repair the index before converting the library.</translation>
    </message>
    <message>
        <source>This conversion cannot be made: %1</source>
        <translation>This conversion cannot be made: %1</translation>
    </message>
    <message>
        <source>A .wis library&apos;s name must end in &quot;.wis&quot;: %1</source>
        <translation>A .wis library&apos;s name must end in &quot;.wis&quot;: %1</translation>
    </message>
    <message>
        <source>A name ending in &quot;.wis&quot; is read as a .wis library, not as FileType %2: %1</source>
        <translation>A name ending in &quot;.wis&quot; is read as a .wis library, not as FileType %2: %1</translation>
    </message>
    <message>
        <source>%1 is the library being converted: it is not written over</source>
        <translation>%1 is the library being converted: it is not written over</translation>
    </message>
    <message>
        <source>%1 exists; it is replaced only when asked</source>
        <translation>%1 exists; it is replaced only when asked</translation>
    </message>
    <message>
        <source>There is no Hair.wil beside %1: its readers take its colours from the Hair.wil they find there</source>
        <translation>There is no Hair.wil beside %1: its readers take its colours from the Hair.wil they find there</translation>
    </message>
    <message>
        <source>Stopped before entry %1</source>
        <translation>Stopped before entry %1</translation>
    </message>
    <message>
        <source>Entry %1 cannot be read whole (it is damaged or larger than its layout shows)</source>
        <translation>Entry %1 cannot be read whole (it is damaged or larger than its layout shows)</translation>
    </message>
    <message>
        <source>Cannot make the folder &quot;%1&quot;: %2</source>
        <translation>Cannot make the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>It is a folder, not a library file</source>
        <translation>It is a folder, not a library file</translation>
    </message>
    <message>
        <source>It is not a regular file</source>
        <translation>It is not a regular file</translation>
    </message>
    <message>
        <source>The folder holds no bitmaps (*.bmp): no library was made</source>
        <translation>The folder holds no bitmaps (*.bmp): no library was made</translation>
    </message>
    <message>
        <source>This library cannot be made: %1</source>
        <translation>This library cannot be made: %1</translation>
    </message>
    <message>
        <source>A .wis library&apos;s name must end in &quot;.wis&quot;</source>
        <translation>A .wis library&apos;s name must end in &quot;.wis&quot;</translation>
    </message>
    <message>
        <source>A name ending in &quot;.wis&quot; is read as a .wis library, not as FileType %1</source>
        <translation>A name ending in &quot;.wis&quot; is read as a .wis library, not as FileType %1</translation>
    </message>
</context>
</TS>
