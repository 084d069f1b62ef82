<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>GridPrint</name>
    <message>
        <source>第 %1 页，共 %2 页</source>
        <translation>第 %1 页，共 %2 页</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>打印预览</translation>
    </message>
    <message>
        <source>无法打印。</source>
        <translation>无法打印。</translation>
    </message>
</context>
<context>
    <name>ItemKinds</name>
    <message>
        <source>0=慢速添加型</source>
        <translation>0=慢速添加型</translation>
    </message>
    <message>
        <source>1=快速添加型</source>
        <translation>1=快速添加型</translation>
    </message>
    <message>
        <source>2=（神水）型</source>
        <translation>2=（神水）型</translation>
    </message>
    <message>
        <source>3=（药瓶1）型</source>
        <translation>3=（药瓶1）型</translation>
    </message>
    <message>
        <source>4=（药瓶2）型</source>
        <translation>4=（药瓶2）型</translation>
    </message>
    <message>
        <source>装配外观(Shape)=决定了药品的作用效果</source>
        <translation>装配外观(Shape)=决定了药品的作用效果</translation>
    </message>
    <message>
        <source>HP增加量(Ac)=生命值增加量</source>
        <translation>HP增加量(Ac)=生命值增加量</translation>
    </message>
    <message>
        <source>MP增加量(Mac)=魔法值增加量</source>
        <translation>MP增加量(Mac)=魔法值增加量</translation>
    </message>
    <message>
        <source>作用延时(Mac2)=作用有效时间，单位为秒</source>
        <translation>作用延时(Mac2)=作用有效时间，单位为秒</translation>
    </message>
    <message>
        <source>1=（地牢逃脱卷）</source>
        <translation>1=（地牢逃脱卷）</translation>
    </message>
    <message>
        <source>2=（随机传送卷）</source>
        <translation>2=（随机传送卷）</translation>
    </message>
    <message>
        <source>3=（回城卷）</source>
        <translation>3=（回城卷）</translation>
    </message>
    <message>
        <source>4=（祝福油）</source>
        <translation>4=（祝福油）</translation>
    </message>
    <message>
        <source>5=（行会回城卷）</source>
        <translation>5=（行会回城卷）</translation>
    </message>
    <message>
        <source>9=修复油等油类</source>
        <translation>9=修复油等油类</translation>
    </message>
    <message>
        <source>10=（战神油）</source>
        <translation>10=（战神油）</translation>
    </message>
    <message>
        <source>11=（彩票）</source>
        <translation>11=（彩票）</translation>
    </message>
    <message>
        <source>12=攻、魔、道等各类药水</source>
        <translation>12=攻、魔、道等各类药水</translation>
    </message>
    <message>
        <source>装配外观(Shape)=不等于12时，为一般的卷书、油、彩票物品；等于12时，为特殊药水类物品</source>
        <translation>装配外观(Shape)=不等于12时，为一般的卷书、油、彩票物品；等于12时，为特殊药水类物品</translation>
    </message>
    <message>
        <source>查看部分shape=12的特殊药品：</source>
        <translation>查看部分shape=12的特殊药品：</translation>
    </message>
    <message>
        <source>&#x3000;攻击力药水：作用延时(Mac2)=180，最低攻击力(Dc)=5，则攻击力增加5，作用延时180秒；</source>
        <translation>&#x3000;攻击力药水：作用延时(Mac2)=180，最低攻击力(Dc)=5，则攻击力增加5，作用延时180秒；</translation>
    </message>
    <message>
        <source>&#x3000;疾风药水：作用延时(Mac2)=180，攻击加速(Ac2)=1，则攻击速度瞬间提高180秒；</source>
        <translation>&#x3000;疾风药水：作用延时(Mac2)=180，攻击加速(Ac2)=1，则攻击速度瞬间提高180秒；</translation>
    </message>
    <message>
        <source>&#x3000;HP强化水：作用延时(Mac2)=120，HP上限加量(Ac)=50，则HP上限增加50，作用延时120秒</source>
        <translation>&#x3000;HP强化水：作用延时(Mac2)=120，HP上限加量(Ac)=50，则HP上限增加50，作用延时120秒</translation>
    </message>
    <message>
        <source>0=战士技能书</source>
        <translation>0=战士技能书</translation>
    </message>
    <message>
        <source>1=法师技能书</source>
        <translation>1=法师技能书</translation>
    </message>
    <message>
        <source>2=道士技能书</source>
        <translation>2=道士技能书</translation>
    </message>
    <message>
        <source>99=各职业通用技能书</source>
        <translation>99=各职业通用技能书</translation>
    </message>
    <message>
        <source>物品名称(Name)=须与技能数据库(Magic)中的技能名称相同，学习所需等级由持久(DuraMax)决定</source>
        <translation>物品名称(Name)=须与技能数据库(Magic)中的技能名称相同，学习所需等级由持久(DuraMax)决定</translation>
    </message>
    <message>
        <source>0=为新武器保留</source>
        <translation>0=为新武器保留</translation>
    </message>
    <message>
        <source>1=（木剑、乌木剑）</source>
        <translation>1=（木剑、乌木剑）</translation>
    </message>
    <message>
        <source>2=（铁剑、青铜剑）</source>
        <translation>2=（铁剑、青铜剑）</translation>
    </message>
    <message>
        <source>3=（青铜斧）</source>
        <translation>3=（青铜斧）</translation>
    </message>
    <message>
        <source>4=（短剑）</source>
        <translation>4=（短剑）</translation>
    </message>
    <message>
        <source>5=（凌风）</source>
        <translation>5=（凌风）</translation>
    </message>
    <message>
        <source>6=（破魂、匕首）</source>
        <translation>6=（破魂、匕首）</translation>
    </message>
    <message>
        <source>7=（修罗）</source>
        <translation>7=（修罗）</translation>
    </message>
    <message>
        <source>9=（银蛇）</source>
        <translation>9=（银蛇）</translation>
    </message>
    <message>
        <source>10=（斩马刀）</source>
        <translation>10=（斩马刀）</translation>
    </message>
    <message>
        <source>13=（凝霜）</source>
        <translation>13=（凝霜）</translation>
    </message>
    <message>
        <source>14=（降魔）</source>
        <translation>14=（降魔）</translation>
    </message>
    <message>
        <source>15=（八荒）</source>
        <translation>15=（八荒）</translation>
    </message>
    <message>
        <source>16=（半月）</source>
        <translation>16=（半月）</translation>
    </message>
    <message>
        <source>17=（井中月、斩月刀）</source>
        <translation>17=（井中月、斩月刀）</translation>
    </message>
    <message>
        <source>21=（无极棍）</source>
        <translation>21=（无极棍）</translation>
    </message>
    <message>
        <source>22=（血饮）</source>
        <translation>22=（血饮）</translation>
    </message>
    <message>
        <source>23=（祈祷之刃）</source>
        <translation>23=（祈祷之刃）</translation>
    </message>
    <message>
        <source>25=（龙纹剑、龙骨剑）</source>
        <translation>25=（龙纹剑、龙骨剑）</translation>
    </message>
    <message>
        <source>26=（屠龙、GM屠龙）</source>
        <translation>26=（屠龙、GM屠龙）</translation>
    </message>
    <message>
        <source>29=（命运之刃）</source>
        <translation>29=（命运之刃）</translation>
    </message>
    <message>
        <source>30=（赤血魔剑、GM剑）</source>
        <translation>30=（赤血魔剑、GM剑）</translation>
    </message>
    <message>
        <source>31=（统帅之刃）</source>
        <translation>31=（统帅之刃）</translation>
    </message>
    <message>
        <source>32=（疆域之杖）</source>
        <translation>32=（疆域之杖）</translation>
    </message>
    <message>
        <source>33=（玉竹扇）</source>
        <translation>33=（玉竹扇）</translation>
    </message>
    <message>
        <source>8=（炼狱）</source>
        <translation>8=（炼狱）</translation>
    </message>
    <message>
        <source>11=（裁决之杖）</source>
        <translation>11=（裁决之杖）</translation>
    </message>
    <message>
        <source>12=（魔杖）</source>
        <translation>12=（魔杖）</translation>
    </message>
    <message>
        <source>18=（骨玉权杖）</source>
        <translation>18=（骨玉权杖）</translation>
    </message>
    <message>
        <source>19=（海魂）</source>
        <translation>19=（海魂）</translation>
    </message>
    <message>
        <source>24=（逍遥扇）</source>
        <translation>24=（逍遥扇）</translation>
    </message>
    <message>
        <source>27=（嗜魂法杖）</source>
        <translation>27=（嗜魂法杖）</translation>
    </message>
    <message>
        <source>28=（怒斩）</source>
        <translation>28=（怒斩）</translation>
    </message>
    <message>
        <source>攻击加速是准确</source>
        <translation>攻击加速是准确</translation>
    </message>
    <message>
        <source>作用延时是敏捷</source>
        <translation>作用延时是敏捷</translation>
    </message>
    <message>
        <source>源动力是神圣强度</source>
        <translation>源动力是神圣强度</translation>
    </message>
    <message>
        <source>装配外观(Shape)=人物装配外观，该数值相同的物品，在人物外观上看也相同</source>
        <translation>装配外观(Shape)=人物装配外观，该数值相同的物品，在人物外观上看也相同</translation>
    </message>
    <message>
        <source>强度神圣(Source)=正：强度（建议值：0~100）；负：神圣（建议值：-100~0）</source>
        <translation>强度神圣(Source)=正：强度（建议值：0~100）；负：神圣（建议值：-100~0）</translation>
    </message>
    <message>
        <source>物品外观(Looks)=该数值相同的物品，在物品栏中外观也相同</source>
        <translation>物品外观(Looks)=该数值相同的物品，在物品栏中外观也相同</translation>
    </message>
    <message>
        <source>持久度(DuraMax)=以1000为单位，1000即为1个点的持久</source>
        <translation>持久度(DuraMax)=以1000为单位，1000即为1个点的持久</translation>
    </message>
    <message>
        <source>幸运(AC)=（建议值：0~100）</source>
        <translation>幸运(AC)=（建议值：0~100）</translation>
    </message>
    <message>
        <source>准确(AC2)=（建议值：0~200）</source>
        <translation>准确(AC2)=（建议值：0~200）</translation>
    </message>
    <message>
        <source>诅咒(Mac)=（建议值：0~100）</source>
        <translation>诅咒(Mac)=（建议值：0~100）</translation>
    </message>
    <message>
        <source>攻击速度(Mac2)=计算公式：攻击速度=246+X，X为所填数值，必须为负数，如：攻击速度+6，则设Mac2=-240；建议值：-236~0</source>
        <translation>攻击速度(Mac2)=计算公式：攻击速度=246+X，X为所填数值，必须为负数，如：攻击速度+6，则设Mac2=-240；建议值：-236~0</translation>
    </message>
    <message>
        <source>需要等级(Need)与附加条件(NeedLevel)=需要配合使用，Need=0时NeedLevel为所需等级；Need=1时NeedLevel为所需攻击力；Need=2时NeedLevel为所需魔法力；Need=3时NeedLevel为所需道术力</source>
        <translation>需要等级(Need)与附加条件(NeedLevel)=需要配合使用，Need=0时NeedLevel为所需等级；Need=1时NeedLevel为所需攻击力；Need=2时NeedLevel为所需魔法力；Need=3时NeedLevel为所需道术力</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0-普通材料 1-精制材料</source>
        <translation>装配外观(Shape)=0-普通材料 1-精制材料</translation>
    </message>
    <message>
        <source>Anicount=酒(Shape)时才能酿造出酒,</source>
        <translation>Anicount=酒(Shape)时才能酿造出酒,</translation>
    </message>
    <message>
        <source>保留(Reserved)=材料所具有的酒精度</source>
        <translation>保留(Reserved)=材料所具有的酒精度</translation>
    </message>
    <message>
        <source>HP上限加量(AC)=精制材料所具有的品质</source>
        <translation>HP上限加量(AC)=精制材料所具有的品质</translation>
    </message>
    <message>
        <source>1=布衣</source>
        <translation>1=布衣</translation>
    </message>
    <message>
        <source>2=轻盔</source>
        <translation>2=轻盔</translation>
    </message>
    <message>
        <source>3=重盔</source>
        <translation>3=重盔</translation>
    </message>
    <message>
        <source>4=魔法长袍</source>
        <translation>4=魔法长袍</translation>
    </message>
    <message>
        <source>5=灵魂战衣</source>
        <translation>5=灵魂战衣</translation>
    </message>
    <message>
        <source>HP上限和攻击加速是防御上限和下限</source>
        <translation>HP上限和攻击加速是防御上限和下限</translation>
    </message>
    <message>
        <source>MP上限和作用延时是魔御上限和下限</source>
        <translation>MP上限和作用延时是魔御上限和下限</translation>
    </message>
    <message>
        <source>HP上限加量(AC)=酒器的品质，与酒曲、酿酒材料的品质一起决定酿出酒的品质</source>
        <translation>HP上限加量(AC)=酒器的品质，与酒曲、酿酒材料的品质一起决定酿出酒的品质</translation>
    </message>
    <message>
        <source>保留(Reserved)=酒曲所具有的酒精度，与酿酒材料的酒精度一起决定酿出酒的度数</source>
        <translation>保留(Reserved)=酒曲所具有的酒精度，与酿酒材料的酒精度一起决定酿出酒的度数</translation>
    </message>
    <message>
        <source>HP上限加量(AC)=药材的品质，酿酒时加入药材酿出的是药酒，品质越高药力越强</source>
        <translation>HP上限加量(AC)=药材的品质，酿酒时加入药材酿出的是药酒，品质越高药力越强</translation>
    </message>
    <message>
        <source>0=按人物等级佩戴（Need=0）</source>
        <translation>0=按人物等级佩戴（Need=0）</translation>
    </message>
    <message>
        <source>1=按攻击力佩戴（Need=1）</source>
        <translation>1=按攻击力佩戴（Need=1）</translation>
    </message>
    <message>
        <source>2=按魔法力佩戴（Need=2）</source>
        <translation>2=按魔法力佩戴（Need=2）</translation>
    </message>
    <message>
        <source>3=按道术力佩戴（Need=3）</source>
        <translation>3=按道术力佩戴（Need=3）</translation>
    </message>
    <message>
        <source>0=普通幸运型项链</source>
        <translation>0=普通幸运型项链</translation>
    </message>
    <message>
        <source>120=（技巧项链）</source>
        <translation>120=（技巧项链）</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通项链；特殊数值使项链带有特殊功能，见左侧列表</source>
        <translation>装配外观(Shape)=0为普通项链；特殊数值使项链带有特殊功能，见左侧列表</translation>
    </message>
    <message>
        <source>魔法躲避(AC2)=每1点为10%的魔法躲避（建议值：0~5）</source>
        <translation>魔法躲避(AC2)=每1点为10%的魔法躲避（建议值：0~5）</translation>
    </message>
    <message>
        <source>诅咒(Mac)=佩戴后增加的诅咒值（建议值：0~10）</source>
        <translation>诅咒(Mac)=佩戴后增加的诅咒值（建议值：0~10）</translation>
    </message>
    <message>
        <source>幸运(Mac2)=佩戴后增加的幸运值（建议值：0~5）</source>
        <translation>幸运(Mac2)=佩戴后增加的幸运值（建议值：0~5）</translation>
    </message>
    <message>
        <source>最低攻击力(Dc)=攻击力下限</source>
        <translation>最低攻击力(Dc)=攻击力下限</translation>
    </message>
    <message>
        <source>最高攻击力(Dc2)=攻击力上限</source>
        <translation>最高攻击力(Dc2)=攻击力上限</translation>
    </message>
    <message>
        <source>最低魔法力(Mc)=魔法力下限</source>
        <translation>最低魔法力(Mc)=魔法力下限</translation>
    </message>
    <message>
        <source>最高魔法力(Mc2)=魔法力上限</source>
        <translation>最高魔法力(Mc2)=魔法力上限</translation>
    </message>
    <message>
        <source>最低道术力(Sc)=道术力下限</source>
        <translation>最低道术力(Sc)=道术力下限</translation>
    </message>
    <message>
        <source>最高道术力(Sc2)=道术力上限</source>
        <translation>最高道术力(Sc2)=道术力上限</translation>
    </message>
    <message>
        <source>需要等级(Need)与附加条件(NeedLevel)=Need=0时NeedLevel为所需等级；Need=1、2、3时分别为所需攻击力、魔法力、道术力</source>
        <translation>需要等级(Need)与附加条件(NeedLevel)=Need=0时NeedLevel为所需等级；Need=1、2、3时分别为所需攻击力、魔法力、道术力</translation>
    </message>
    <message>
        <source>0=普通准确敏捷型项链</source>
        <translation>0=普通准确敏捷型项链</translation>
    </message>
    <message>
        <source>121=（探测项链）</source>
        <translation>121=（探测项链）</translation>
    </message>
    <message>
        <source>122=（记忆项链）</source>
        <translation>122=（记忆项链）</translation>
    </message>
    <message>
        <source>123=（祈祷项链）</source>
        <translation>123=（祈祷项链）</translation>
    </message>
    <message>
        <source>124=（魔血项链）</source>
        <translation>124=（魔血项链）</translation>
    </message>
    <message>
        <source>125=（虹魔项链）</source>
        <translation>125=（虹魔项链）</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通饰品；特殊数值使饰品带有特殊功能，见左侧列表</source>
        <translation>装配外观(Shape)=0为普通饰品；特殊数值使饰品带有特殊功能，见左侧列表</translation>
    </message>
    <message>
        <source>准确(AC2)=佩戴后增加的准确（建议值：0~5）</source>
        <translation>准确(AC2)=佩戴后增加的准确（建议值：0~5）</translation>
    </message>
    <message>
        <source>敏捷(Mac2)=佩戴后增加的敏捷（建议值：0~5）</source>
        <translation>敏捷(Mac2)=佩戴后增加的敏捷（建议值：0~5）</translation>
    </message>
    <message>
        <source>0=普通体力魔法恢复型项链</source>
        <translation>0=普通体力魔法恢复型项链</translation>
    </message>
    <message>
        <source>体力恢复(AC2)=体力恢复速度加成（建议值：0~5）</source>
        <translation>体力恢复(AC2)=体力恢复速度加成（建议值：0~5）</translation>
    </message>
    <message>
        <source>魔法恢复(Mac2)=魔法恢复速度加成（建议值：0~5）</source>
        <translation>魔法恢复(Mac2)=魔法恢复速度加成（建议值：0~5）</translation>
    </message>
    <message>
        <source>攻击速度加(AC)=佩戴后提高的攻击速度（建议值：0~5）</source>
        <translation>攻击速度加(AC)=佩戴后提高的攻击速度（建议值：0~5）</translation>
    </message>
    <message>
        <source>攻击速度减(Mac)=佩戴后降低的攻击速度（建议值：0~5）</source>
        <translation>攻击速度减(Mac)=佩戴后降低的攻击速度（建议值：0~5）</translation>
    </message>
    <message>
        <source>体力恢复和魔法恢复每1点为10%，如AC2=2即体力恢复速度提高20%</source>
        <translation>体力恢复和魔法恢复每1点为10%，如AC2=2即体力恢复速度提高20%</translation>
    </message>
    <message>
        <source>0=普通戒指</source>
        <translation>0=普通戒指</translation>
    </message>
    <message>
        <source>111=（隐身戒指）</source>
        <translation>111=（隐身戒指）</translation>
    </message>
    <message>
        <source>112=（传送戒指）</source>
        <translation>112=（传送戒指）</translation>
    </message>
    <message>
        <source>113=（麻痹戒指）</source>
        <translation>113=（麻痹戒指）</translation>
    </message>
    <message>
        <source>114=（复活戒指）</source>
        <translation>114=（复活戒指）</translation>
    </message>
    <message>
        <source>115=（火焰戒指）</source>
        <translation>115=（火焰戒指）</translation>
    </message>
    <message>
        <source>116=（治愈戒指）</source>
        <translation>116=（治愈戒指）</translation>
    </message>
    <message>
        <source>117=（超负载戒指）</source>
        <translation>117=（超负载戒指）</translation>
    </message>
    <message>
        <source>118=（护身戒指）</source>
        <translation>118=（护身戒指）</translation>
    </message>
    <message>
        <source>119=（力量戒指）</source>
        <translation>119=（力量戒指）</translation>
    </message>
    <message>
        <source>122=（记忆戒指）</source>
        <translation>122=（记忆戒指）</translation>
    </message>
    <message>
        <source>123=（祈祷戒指）</source>
        <translation>123=（祈祷戒指）</translation>
    </message>
    <message>
        <source>124=（魔血戒指）</source>
        <translation>124=（魔血戒指）</translation>
    </message>
    <message>
        <source>125=（虹魔戒指）</source>
        <translation>125=（虹魔戒指）</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通戒指；特殊数值使戒指带有特殊功能，与物品名称无关，见左侧列表</source>
        <translation>装配外观(Shape)=0为普通戒指；特殊数值使戒指带有特殊功能，与物品名称无关，见左侧列表</translation>
    </message>
    <message>
        <source>防御(AC/AC2)=防御的下限和上限</source>
        <translation>防御(AC/AC2)=防御的下限和上限</translation>
    </message>
    <message>
        <source>魔御(Mac/Mac2)=魔御的下限和上限</source>
        <translation>魔御(Mac/Mac2)=魔御的下限和上限</translation>
    </message>
    <message>
        <source>0=普通特别型戒指</source>
        <translation>0=普通特别型戒指</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通戒指；特殊数值使戒指带有特殊功能，见左侧列表</source>
        <translation>装配外观(Shape)=0为普通戒指；特殊数值使戒指带有特殊功能，见左侧列表</translation>
    </message>
    <message>
        <source>毒物躲避(AC2)=中毒的躲避几率加成（建议值：0~5）</source>
        <translation>毒物躲避(AC2)=中毒的躲避几率加成（建议值：0~5）</translation>
    </message>
    <message>
        <source>中毒恢复(Mac2)=中毒后的恢复速度加成（建议值：0~5）</source>
        <translation>中毒恢复(Mac2)=中毒后的恢复速度加成（建议值：0~5）</translation>
    </message>
    <message>
        <source>毒物躲避和中毒恢复每1点为10%，如AC2=3即毒物躲避增加30%</source>
        <translation>毒物躲避和中毒恢复每1点为10%，如AC2=3即毒物躲避增加30%</translation>
    </message>
    <message>
        <source>0=普通特别型手镯</source>
        <translation>0=普通特别型手镯</translation>
    </message>
    <message>
        <source>122=（记忆手镯）</source>
        <translation>122=（记忆手镯）</translation>
    </message>
    <message>
        <source>0=超级蓝毒</source>
        <translation>0=超级蓝毒</translation>
    </message>
    <message>
        <source>1=灰色药粉</source>
        <translation>1=灰色药粉</translation>
    </message>
    <message>
        <source>2=黄色药粉</source>
        <translation>2=黄色药粉</translation>
    </message>
    <message>
        <source>5=护身符</source>
        <translation>5=护身符</translation>
    </message>
    <message>
        <source>0=普通手套、手镯</source>
        <translation>0=普通手套、手镯</translation>
    </message>
    <message>
        <source>123=（祈祷手镯）</source>
        <translation>123=（祈祷手镯）</translation>
    </message>
    <message>
        <source>124=（魔血手镯）</source>
        <translation>124=（魔血手镯）</translation>
    </message>
    <message>
        <source>125=（虹魔手镯）</source>
        <translation>125=（虹魔手镯）</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0为普通手套、手镯；特殊数值使手镯带有特殊功能，见左侧列表</source>
        <translation>装配外观(Shape)=0为普通手套、手镯；特殊数值使手镯带有特殊功能，见左侧列表</translation>
    </message>
    <message>
        <source>持久度(DuraMax)=蜡烛、火把的可用时间，持久用完即消失</source>
        <translation>持久度(DuraMax)=蜡烛、火把的可用时间，持久用完即消失</translation>
    </message>
    <message>
        <source>装配外观(Shape)=勋章在人物身上的外观，蜡烛、火把填0</source>
        <translation>装配外观(Shape)=勋章在人物身上的外观，蜡烛、火把填0</translation>
    </message>
    <message>
        <source>属性字段(AC~Sc2)=勋章可像首饰一样增加防御、魔御、攻击力、魔法力、道术力</source>
        <translation>属性字段(AC~Sc2)=勋章可像首饰一样增加防御、魔御、攻击力、魔法力、道术力</translation>
    </message>
    <message>
        <source>1=金创药(小量)包</source>
        <translation>1=金创药(小量)包</translation>
    </message>
    <message>
        <source>2=魔法药(小量)包</source>
        <translation>2=魔法药(小量)包</translation>
    </message>
    <message>
        <source>3=金创药(中量)包</source>
        <translation>3=金创药(中量)包</translation>
    </message>
    <message>
        <source>4=魔法药(中量)包</source>
        <translation>4=魔法药(中量)包</translation>
    </message>
    <message>
        <source>5=强效金创药包</source>
        <translation>5=强效金创药包</translation>
    </message>
    <message>
        <source>6=强效魔法药包</source>
        <translation>6=强效魔法药包</translation>
    </message>
    <message>
        <source>7=太阳水包</source>
        <translation>7=太阳水包</translation>
    </message>
    <message>
        <source>8=强效太阳水包</source>
        <translation>8=强效太阳水包</translation>
    </message>
    <message>
        <source>9=万年雪霜包</source>
        <translation>9=万年雪霜包</translation>
    </message>
    <message>
        <source>10=疗伤药包</source>
        <translation>10=疗伤药包</translation>
    </message>
    <message>
        <source>11=地牢逃脱卷包</source>
        <translation>11=地牢逃脱卷包</translation>
    </message>
    <message>
        <source>12=随机传送卷包</source>
        <translation>12=随机传送卷包</translation>
    </message>
    <message>
        <source>13=回城卷包</source>
        <translation>13=回城卷包</translation>
    </message>
    <message>
        <source>14=行会回城卷包</source>
        <translation>14=行会回城卷包</translation>
    </message>
    <message>
        <source>15=超级金创药包</source>
        <translation>15=超级金创药包</translation>
    </message>
    <message>
        <source>16=超级魔法药包</source>
        <translation>16=超级魔法药包</translation>
    </message>
    <message>
        <source>17=祝福油包</source>
        <translation>17=祝福油包</translation>
    </message>
    <message>
        <source>18=修复油包</source>
        <translation>18=修复油包</translation>
    </message>
    <message>
        <source>19=护身符包</source>
        <translation>19=护身符包</translation>
    </message>
    <message>
        <source>装配外观(Shape)=解包代码，须与解包列表(UnbindList.txt)中的代码对应，决定解出的物品</source>
        <translation>装配外观(Shape)=解包代码，须与解包列表(UnbindList.txt)中的代码对应，决定解出的物品</translation>
    </message>
    <message>
        <source>Anicount=不为0时不解包，双击后执行QFunction脚本中的@StdModeFunc段，段号即该值</source>
        <translation>Anicount=不为0时不解包，双击后执行QFunction脚本中的@StdModeFunc段，段号即该值</translation>
    </message>
    <message>
        <source>0=（书信、灰木、红木、蓝木）任务用物品</source>
        <translation>0=（书信、灰木、红木、蓝木）任务用物品</translation>
    </message>
    <message>
        <source>0=（沃玛号角）建立行会的凭证</source>
        <translation>0=（沃玛号角）建立行会的凭证</translation>
    </message>
    <message>
        <source>1=（祖玛头像）任务凭证</source>
        <translation>1=（祖玛头像）任务凭证</translation>
    </message>
    <message>
        <source>0=任务、活动用的特种物品</source>
        <translation>0=任务、活动用的特种物品</translation>
    </message>
    <message>
        <source>1=（宝箱钥匙）</source>
        <translation>1=（宝箱钥匙）</translation>
    </message>
    <message>
        <source>0=（骰子）</source>
        <translation>0=（骰子）</translation>
    </message>
    <message>
        <source>1=（佛牌）</source>
        <translation>1=（佛牌）</translation>
    </message>
    <message>
        <source>2=（护身佛牌）</source>
        <translation>2=（护身佛牌）</translation>
    </message>
    <message>
        <source>0=各类凭证，由NPC脚本兑换</source>
        <translation>0=各类凭证，由NPC脚本兑换</translation>
    </message>
    <message>
        <source>1=（筹码）</source>
        <translation>1=（筹码）</translation>
    </message>
    <message>
        <source>装配外观(Shape)=0-普通酒 1-药酒</source>
        <translation>装配外观(Shape)=0-普通酒 1-药酒</translation>
    </message>
    <message>
        <source>保留(Reserved)=酒的酒精度，饮用后增加醉酒度</source>
        <translation>保留(Reserved)=酒的酒精度，饮用后增加醉酒度</translation>
    </message>
    <message>
        <source>HP上限加量(AC)=酒的品质，药酒品质越高增加的药力值越多</source>
        <translation>HP上限加量(AC)=酒的品质，药酒品质越高增加的药力值越多</translation>
    </message>
    <message>
        <source>无</source>
        <translation>无</translation>
    </message>
    <message>
        <source>0-药品</source>
        <translation>0-药品</translation>
    </message>
    <message>
        <source>1-干肉</source>
        <translation>1-干肉</translation>
    </message>
    <message>
        <source>2-药</source>
        <translation>2-药</translation>
    </message>
    <message>
        <source>3-卷书、油、水</source>
        <translation>3-卷书、油、水</translation>
    </message>
    <message>
        <source>4-书籍</source>
        <translation>4-书籍</translation>
    </message>
    <message>
        <source>5-武器1</source>
        <translation>5-武器1</translation>
    </message>
    <message>
        <source>6-武器2</source>
        <translation>6-武器2</translation>
    </message>
    <message>
        <source>7-气血石、千里传音</source>
        <translation>7-气血石、千里传音</translation>
    </message>
    <message>
        <source>8-酿酒材料</source>
        <translation>8-酿酒材料</translation>
    </message>
    <message>
        <source>9-酿酒水材料</source>
        <translation>9-酿酒水材料</translation>
    </message>
    <message>
        <source>10-男衣</source>
        <translation>10-男衣</translation>
    </message>
    <message>
        <source>11-女衣</source>
        <translation>11-女衣</translation>
    </message>
    <message>
        <source>12-酒器</source>
        <translation>12-酒器</translation>
    </message>
    <message>
        <source>13-酒曲</source>
        <translation>13-酒曲</translation>
    </message>
    <message>
        <source>14-酿酒药材</source>
        <translation>14-酿酒药材</translation>
    </message>
    <message>
        <source>15-头盔</source>
        <translation>15-头盔</translation>
    </message>
    <message>
        <source>16-斗笠</source>
        <translation>16-斗笠</translation>
    </message>
    <message>
        <source>19-项链（幸运型）</source>
        <translation>19-项链（幸运型）</translation>
    </message>
    <message>
        <source>20-项链（准确敏捷型）</source>
        <translation>20-项链（准确敏捷型）</translation>
    </message>
    <message>
        <source>21-项链（体力魔法恢复型）</source>
        <translation>21-项链（体力魔法恢复型）</translation>
    </message>
    <message>
        <source>22-戒指</source>
        <translation>22-戒指</translation>
    </message>
    <message>
        <source>23-戒指（特别型）</source>
        <translation>23-戒指（特别型）</translation>
    </message>
    <message>
        <source>24-手镯（特别型）</source>
        <translation>24-手镯（特别型）</translation>
    </message>
    <message>
        <source>25-毒符</source>
        <translation>25-毒符</translation>
    </message>
    <message>
        <source>26-手套手镯</source>
        <translation>26-手套手镯</translation>
    </message>
    <message>
        <source>30-蜡烛、火把、勋章</source>
        <translation>30-蜡烛、火把、勋章</translation>
    </message>
    <message>
        <source>31-解包物品</source>
        <translation>31-解包物品</translation>
    </message>
    <message>
        <source>36-书信、灰木、红木、蓝木</source>
        <translation>36-书信、灰木、红木、蓝木</translation>
    </message>
    <message>
        <source>40-肉</source>
        <translation>40-肉</translation>
    </message>
    <message>
        <source>41-特殊证书</source>
        <translation>41-特殊证书</translation>
    </message>
    <message>
        <source>42-配药材料和火龙神品</source>
        <translation>42-配药材料和火龙神品</translation>
    </message>
    <message>
        <source>43-矿石</source>
        <translation>43-矿石</translation>
    </message>
    <message>
        <source>44-特种物品</source>
        <translation>44-特种物品</translation>
    </message>
    <message>
        <source>45-骰子佛牌</source>
        <translation>45-骰子佛牌</translation>
    </message>
    <message>
        <source>46-凭证筹码</source>
        <translation>46-凭证筹码</translation>
    </message>
    <message>
        <source>47-金条、砖、盒</source>
        <translation>47-金条、砖、盒</translation>
    </message>
    <message>
        <source>50-介绍信</source>
        <translation>50-介绍信</translation>
    </message>
    <message>
        <source>52-靴子(特别型)</source>
        <translation>52-靴子(特别型)</translation>
    </message>
    <message>
        <source>53-宝石(特别型)</source>
        <translation>53-宝石(特别型)</translation>
    </message>
    <message>
        <source>54-腰带(特别型)</source>
        <translation>54-腰带(特别型)</translation>
    </message>
    <message>
        <source>60-酒类</source>
        <translation>60-酒类</translation>
    </message>
    <message>
        <source>62-靴子</source>
        <translation>62-靴子</translation>
    </message>
    <message>
        <source>63-宝石</source>
        <translation>63-宝石</translation>
    </message>
    <message>
        <source>64-腰带</source>
        <translation>64-腰带</translation>
    </message>
</context>
<context>
    <name>TDBGridEh</name>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>区分大小写</translation>
    </message>
    <message>
        <source>Whole cell</source>
        <translation>整个单元格匹配</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>查找下一个</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>文字：</translation>
    </message>
    <message>
        <source>Column:</source>
        <translation>列：</translation>
    </message>
    <message>
        <source>No further cell holds &quot;%1&quot;.</source>
        <translation>后面没有单元格包含“%1”。</translation>
    </message>
    <message>
        <source>All columns</source>
        <translation>所有列</translation>
    </message>
</context>
<context>
    <name>TDBNavigator</name>
    <message>
        <source>Go to the first record</source>
        <translation>转到第一条记录</translation>
    </message>
    <message>
        <source>Go to the previous record</source>
        <translation>转到上一条记录</translation>
    </message>
    <message>
        <source>Go to the next record</source>
        <translation>转到下一条记录</translation>
    </message>
    <message>
        <source>Go to the last record</source>
        <translation>转到最后一条记录</translation>
    </message>
    <message>
        <source>Insert a new record here</source>
        <translation>在此处插入一条新记录</translation>
    </message>
    <message>
        <source>Delete this record from the table (asks first)</source>
        <translation>从表中删除当前记录（会先询问）</translation>
    </message>
    <message>
        <source>Edit this record</source>
        <translation>编辑当前记录</translation>
    </message>
    <message>
        <source>Write the changed record to the table file</source>
        <translation>把修改后的记录写入表文件</translation>
    </message>
    <message>
        <source>Drop the changes to this record</source>
        <translation>放弃对当前记录的修改</translation>
    </message>
    <message>
        <source>Read the table file again, as another program may have changed it</source>
        <translation>重新读取表文件（其他程序可能已修改过它）</translation>
    </message>
</context>
<context>
    <name>TDatabasePage</name>
    <message>
        <source>数据库(*.DB)|*.DB</source>
        <translation>数据库(*.DB)|*.DB</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt</source>
        <translation>文本文件(*.txt)|*.txt</translation>
    </message>
    <message>
        <source>技能</source>
        <translation>技能</translation>
    </message>
    <message>
        <source>在你的版本目录下没有找到魔法数据库!!</source>
        <translation>在你的版本目录下没有找到魔法数据库!!</translation>
    </message>
    <message>
        <source>没有可导出的数据,请复核!!!</source>
        <translation>没有可导出的数据,请复核!!!</translation>
    </message>
    <message>
        <source>技能数据导出成功!!!</source>
        <translation>技能数据导出成功!!!</translation>
    </message>
    <message>
        <source>怪物</source>
        <translation>怪物</translation>
    </message>
    <message>
        <source>在你的版本目录下没有找到怪物数据库!!</source>
        <translation>在你的版本目录下没有找到怪物数据库!!</translation>
    </message>
    <message>
        <source>物怪数据导出成功!!!</source>
        <translation>物怪数据导出成功!!!</translation>
    </message>
    <message>
        <source>物品</source>
        <translation>物品</translation>
    </message>
    <message>
        <source>在你的版本目录下没有找到物品数据库!!</source>
        <translation>在你的版本目录下没有找到物品数据库!!</translation>
    </message>
    <message>
        <source>There are no export data, please review!!!</source>
        <translation>没有可导出的数据，请复核！</translation>
    </message>
    <message>
        <source>物品数据导出成功!!!</source>
        <translation>物品数据导出成功!!!</translation>
    </message>
    <message>
        <source>说明：
职业(Job)：0-战士
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000; 1-法师
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000; 2-道士

添加、修改数据时请尽量参照已
有数据，以免出错，影响服务器
运行！</source>
        <translation>说明：
职业(Job)：0-战士
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000; 1-法师
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000; 2-道士

添加、修改数据时请尽量参照已
有数据，以免出错，影响服务器
运行！</translation>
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
        <translation>说明：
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
响服务器运行！</translation>
    </message>
    <message>
        <source>Server folder:</source>
        <translation>服务器文件夹：</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>更改…</translation>
    </message>
    <message>
        <source>单行导出</source>
        <translation>单行导出</translation>
    </message>
    <message>
        <source>查找名称：</source>
        <translation>查找名称：</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>备份库</source>
        <translation>备份库</translation>
    </message>
    <message>
        <source>恢复库</source>
        <translation>恢复库</translation>
    </message>
    <message>
        <source>全部导出</source>
        <translation>全部导出</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>删除记录？</translation>
    </message>
    <message>
        <source>合计:</source>
        <translation>合计:</translation>
    </message>
    <message>
        <source>修炼经验：</source>
        <translation>修炼经验：</translation>
    </message>
    <message>
        <source>1级技能</source>
        <translation>1级技能</translation>
    </message>
    <message>
        <source>2级技能</source>
        <translation>2级技能</translation>
    </message>
    <message>
        <source>3级技能</source>
        <translation>3级技能</translation>
    </message>
    <message>
        <source>修改经验</source>
        <translation>修改经验</translation>
    </message>
    <message>
        <source>注意:修改为选定等级技能所坜的经验,即此等级技能的所有技能修炼经验.</source>
        <translation>注意:修改为选定等级技能所坜的经验,即此等级技能的所有技能修炼经验.</translation>
    </message>
    <message>
        <source>记录过滤</source>
        <translation>记录过滤</translation>
    </message>
    <message>
        <source>过滤号：</source>
        <translation>过滤号：</translation>
    </message>
    <message>
        <source>无</source>
        <translation>无</translation>
    </message>
    <message>
        <source>参考帮助</source>
        <translation>参考帮助</translation>
    </message>
    <message>
        <source>No server folder is chosen yet. Press &quot;Change…&quot; above and choose the game server&apos;s folder (the one that holds Mud2/DB).</source>
        <translation>还没有选择服务器文件夹。请点击上方的“更改…”，选择游戏服务器的文件夹（其中有 Mud2/DB）。</translation>
    </message>
    <message>
        <source>The table file %1 was not found.</source>
        <translation>找不到数据表文件 %1。</translation>
    </message>
    <message>
        <source>The table %1 is closed.</source>
        <translation>数据表 %1 已关闭。</translation>
    </message>
    <message>
        <source>This table can only be read: </source>
        <translation>此数据表只能读取：</translation>
    </message>
    <message>
        <source>(not chosen)</source>
        <translation>（未选择）</translation>
    </message>
    <message>
        <source>Choose the game server&apos;s folder</source>
        <translation>选择游戏服务器的文件夹</translation>
    </message>
    <message>
        <source>No further record contains &quot;%1&quot;.</source>
        <translation>后面没有记录包含“%1”。</translation>
    </message>
    <message>
        <source>%1 was backed up to &quot;%2&quot;.</source>
        <translation>%1 已备份到“%2”。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot replace &quot;%2&quot;: %3. Nothing was replaced.</source>
        <translation>“%1”不能替换“%2”：%3。没有替换任何文件。</translation>
    </message>
    <message>
        <source>确定所选文件是你所需的数据库吗？<byte value="xd"/>(所选的库将替代现有的库)<byte value="xd"/><byte value="xd"/></source>
        <translation>确定所选文件是你所需的数据库吗？<byte value="xd"/>(所选的库将替代现有的库)<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>No need to export data records！</source>
        <translation>没有需要导出的记录！</translation>
    </message>
    <message>
        <source>The file already exists, overwrite</source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Set the level %1 training experience of every skill to %2?</source>
        <translation>将所有技能的 %1 级修炼经验设为 %2？</translation>
    </message>
    <message>
        <source>The record being edited has not been written. Drop the edit and read the table again?</source>
        <translation>正在编辑的记录还没有写入。要放弃这次编辑并重新读取数据表吗？</translation>
    </message>
    <message>
        <source>The table %1 cannot be opened:
%2</source>
        <translation>无法打开数据表 %1：
%2</translation>
    </message>
    <message>
        <source>%1 exists. Replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
</context>
<context>
    <name>TErrorBoxApplication</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>TFormDel</name>
    <message>
        <source>Photo ID</source>
        <translation>图片编号</translation>
    </message>
    <message>
        <source>Start Num：</source>
        <translation>开始编号：</translation>
    </message>
    <message>
        <source>End Num：</source>
        <translation>结束编号：</translation>
    </message>
    <message>
        <source>Remove method</source>
        <translation>删除方式</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>置空</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>请输入正确的编号</source>
        <translation>请输入正确的编号</translation>
    </message>
    <message>
        <source>删除成功</source>
        <translation>删除成功</translation>
    </message>
    <message>
        <source>删除失败
</source>
        <translation>删除失败
</translation>
    </message>
    <message>
        <source>Remove entries %1 to %2 (%3 entries)?</source>
        <translation>删除第 %1 至 %2 项（共 %3 项）？</translation>
    </message>
    <message>
        <source>remove %1..%2</source>
        <translation>删除 %1..%2</translation>
    </message>
    <message>
        <source>blank %1..%2</source>
        <translation>清空 %1..%2</translation>
    </message>
    <message>
        <source>Blanked successfully</source>
        <translation>置空成功</translation>
    </message>
    <message>
        <source>
It cannot be undone afterwards: it removes more than %1 MB.</source>
        <translation>
此操作之后无法撤销：它删除的内容超过 %1 MB。</translation>
    </message>
</context>
<context>
    <name>TFrmAbout</name>
    <message>
        <source>关于</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>版本信息</translation>
    </message>
    <message>
        <source>软件名称:</source>
        <translation>软件名称:</translation>
    </message>
    <message>
        <source>软件版本:</source>
        <translation>软件版本:</translation>
    </message>
    <message>
        <source>更新日期:</source>
        <translation>更新日期:</translation>
    </message>
    <message>
        <source>程序制作:</source>
        <translation>程序制作:</translation>
    </message>
    <message>
        <source>官 方 站:</source>
        <translation>官 方 站:</translation>
    </message>
    <message>
        <source>程 序 站:</source>
        <translation>程 序 站:</translation>
    </message>
    <message>
        <source>This program is free to use for maintaining your own game server&apos;s client art.
It comes with no warranty of any kind.
Keep backups of the libraries you edit.</source>
        <translation>本程序可免费用于维护你自己的游戏服务器的客户端美术资源。
本程序不提供任何形式的担保。
请备份你要编辑的图库。</translation>
    </message>
    <message>
        <source>Use it only on files you have the right to change.
The authors are not liable for any loss.
See the README for how to use it.</source>
        <translation>请只用于你有权修改的文件。
作者对任何损失概不负责。
使用方法请参阅自述文件（README）。</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Ardentry project</source>
        <translation>Ardentry 项目</translation>
    </message>
</context>
<context>
    <name>TFrmAddOneWil</name>
    <message>
        <source>Import Pic：</source>
        <translation>导入图片：</translation>
    </message>
    <message>
        <source>Import method</source>
        <translation>导入方式</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加到末尾</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>坐标</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>请选择要添加图片文件!</source>
        <translation>请选择要添加图片文件!</translation>
    </message>
    <message>
        <source>加入图片成功！</source>
        <translation>加入图片成功！</translation>
    </message>
    <message>
        <source>加入图片失败！
</source>
        <translation>加入图片失败！
</translation>
    </message>
    <message>
        <source>X：</source>
        <translation>X：</translation>
    </message>
    <message>
        <source>Y：</source>
        <translation>Y：</translation>
    </message>
    <message>
        <source>insert before %1</source>
        <translation>在第 %1 项前插入图片</translation>
    </message>
    <message>
        <source>add picture</source>
        <translation>添加图片</translation>
    </message>
    <message>
        <source>Picture inserted successfully!</source>
        <translation>插入图片成功！</translation>
    </message>
</context>
<context>
    <name>TFrmAddWil</name>
    <message>
        <source>Import content</source>
        <translation>导入内容</translation>
    </message>
    <message>
        <source>Image + Cords</source>
        <translation>图片 + 坐标</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>仅图片</translation>
    </message>
    <message>
        <source>Cords</source>
        <translation>仅坐标</translation>
    </message>
    <message>
        <source>Folder：</source>
        <translation>文件夹：</translation>
    </message>
    <message>
        <source>Photo index</source>
        <translation>图片编号</translation>
    </message>
    <message>
        <source>Start Num：</source>
        <translation>开始编号：</translation>
    </message>
    <message>
        <source>End：</source>
        <translation>结束：</translation>
    </message>
    <message>
        <source>Import method</source>
        <translation>导入方式</translation>
    </message>
    <message>
        <source>Add to end</source>
        <translation>添加到末尾</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>按编号</translation>
    </message>
    <message>
        <source>Coordinate access</source>
        <translation>坐标来源</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>从文件读取</translation>
    </message>
    <message>
        <source>Same cords</source>
        <translation>统一坐标</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>坐标所在文件夹：</source>
        <translation>坐标所在文件夹：</translation>
    </message>
    <message>
        <source>图片所在文件夹：</source>
        <translation>图片所在文件夹：</translation>
    </message>
    <message>
        <source>批量导入成功！</source>
        <translation>批量导入成功！</translation>
    </message>
    <message>
        <source>批量导入失败！</source>
        <translation>批量导入失败！</translation>
    </message>
    <message>
        <source>图片数目不够！</source>
        <translation>图片数目不够！</translation>
    </message>
    <message>
        <source>
These pictures could not be read and were stored as 4 x 1 black entries:</source>
        <translation>
以下图片无法读取，已存为 4 x 1 的黑色图片：</translation>
    </message>
    <message>
        <source>请输入图片所在路径!</source>
        <translation>请输入图片所在路径!</translation>
    </message>
    <message>
        <source>请输入正确的编号!</source>
        <translation>请输入正确的编号!</translation>
    </message>
    <message>
        <source>请输入正确的编号</source>
        <translation>请输入正确的编号</translation>
    </message>
    <message>
        <source>请输入正确的格式</source>
        <translation>请输入正确的格式</translation>
    </message>
    <message>
        <source>import at the end</source>
        <translation>导入到末尾</translation>
    </message>
    <message>
        <source>import before %1</source>
        <translation>在第 %1 项前导入</translation>
    </message>
    <message>
        <source>import over %1..%2</source>
        <translation>导入覆盖 %1..%2</translation>
    </message>
    <message>
        <source>pictures %1..%2</source>
        <translation>导入图片 %1..%2</translation>
    </message>
    <message>
        <source>offsets %1..%2</source>
        <translation>导入坐标 %1..%2</translation>
    </message>
    <message>
        <source>The batch import was stopped; the library was not changed.</source>
        <translation>批量导入已停止，图库没有改动。</translation>
    </message>
    <message>
        <source>%1 of the %2 entries %3..%4 have no offset file in this folder and will get the offsets 0,0. Go on?</source>
        <translation>条目 %3..%4 共 %2 个，其中 %1 个在此文件夹中没有坐标文件，其坐标将设为 0,0。要继续吗？</translation>
    </message>
    <message>
        <source>
%1 offset files were used; %2 entries got 0,0.</source>
        <translation>
使用了 %1 个坐标文件；%2 个条目的坐标设为 0,0。</translation>
    </message>
</context>
<context>
    <name>TFrmConvertWil</name>
    <message>
        <source>Convert library</source>
        <translation>转换库</translation>
    </message>
    <message>
        <source>New library:</source>
        <translation>新库：</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Layout:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>ZEV2 Format(1) (FileType 0)</source>
        <translation>ZEV2 Format(1)（FileType 0）</translation>
    </message>
    <message>
        <source>ZEV2 Format(2) (FileType 1)</source>
        <translation>ZEV2 Format(2)（FileType 1）</translation>
    </message>
    <message>
        <source>EI3 (FileType 2, 65536 colours)</source>
        <translation>EI3（FileType 2，65536 色）</translation>
    </message>
    <message>
        <source>WIS (.wis, 256 colours)</source>
        <translation>WIS（.wis，256 色）</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>颜色：</translation>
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
        <translation>转换</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>请先打开wil文件！</source>
        <translation>请先打开wil文件！</translation>
    </message>
    <message>
        <source>Enter the name of the new library</source>
        <translation>请输入新库的文件名</translation>
    </message>
    <message>
        <source>%1 exists. Replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>Converted: %1 entries</source>
        <translation>已转换：%1 个条目</translation>
    </message>
</context>
<context>
    <name>TFrmMain</name>
    <message>
        <source>数据库管理</source>
        <translation>数据库管理</translation>
    </message>
    <message>
        <source>File：</source>
        <translation>文件：</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一张</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一张</translation>
    </message>
    <message>
        <source>Jump</source>
        <translation>跳转</translation>
    </message>
    <message>
        <source>Autoplay</source>
        <translation>自动播放</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Lead in</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Lead out</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>批量导入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>批量导出</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Type：</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Size：</source>
        <translation>尺寸：</translation>
    </message>
    <message>
        <source>No：</source>
        <translation>编号：</translation>
    </message>
    <message>
        <source>Display Control</source>
        <translation>显示控制</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>跳过空图</translation>
    </message>
    <message>
        <source>Auto Zoom</source>
        <translation>自动缩放</translation>
    </message>
    <message>
        <source>其他工具</source>
        <translation>其他工具</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>数据文件(*.DB)|*.DB</source>
        <translation>数据文件(*.DB)|*.DB</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>All files|*.*</source>
        <translation>所有文件|*.*</translation>
    </message>
    <message>
        <source>Open Picture</source>
        <translation>打开图片</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>保存图片</translation>
    </message>
    <message>
        <source>选择保存文件路径</source>
        <translation>选择保存文件路径</translation>
    </message>
    <message>
        <source>Export pictures success！</source>
        <translation>导出图片成功！</translation>
    </message>
    <message>
        <source>Successful import!</source>
        <translation>导入图片成功！</translation>
    </message>
    <message>
        <source>Failed to import!</source>
        <translation>导入图片失败！</translation>
    </message>
    <message>
        <source>Wil/Wis File(*.*)|*.*</source>
        <translation>Wil/Wis 文件 (*.*)|*.*</translation>
    </message>
    <message>
        <source>Protected or damaged file！</source>
        <translation>文件受保护或已损坏！</translation>
    </message>
    <message>
        <source>No library opened yet</source>
        <translation>还没有打开过图库</translation>
    </message>
    <message>
        <source>Read-only: this library can be viewed and exported, not changed</source>
        <translation>只读：此图库只能查看和导出，不能修改</translation>
    </message>
    <message>
        <source>ZEV2 Format(1)</source>
        <translation>ZEV2 格式(1)</translation>
    </message>
    <message>
        <source>ZEV2 Format(2)</source>
        <translation>ZEV2 格式(2)</translation>
    </message>
    <message>
        <source>EI3 Format(1)</source>
        <translation>EI3 格式(1)</translation>
    </message>
    <message>
        <source>EI3 Format(2)</source>
        <translation>EI3 格式(2)</translation>
    </message>
    <message>
        <source>WIS Format</source>
        <translation>WIS 格式</translation>
    </message>
    <message>
        <source>Color(%1)</source>
        <translation>颜色(%1)</translation>
    </message>
    <message>
        <source>Change the picture abscissa </source>
        <translation>修改图片横坐标</translation>
    </message>
    <message>
        <source> Please enter picture abscissa：</source>
        <translation> 请输入图片横坐标：</translation>
    </message>
    <message>
        <source>Change the picture ordinate </source>
        <translation>修改图片纵坐标</translation>
    </message>
    <message>
        <source> Please enter picture ordinate：</source>
        <translation> 请输入图片纵坐标：</translation>
    </message>
    <message>
        <source>Please enter the correct format</source>
        <translation>请输入正确的格式</translation>
    </message>
    <message>
        <source>Jump </source>
        <translation>跳转</translation>
    </message>
    <message>
        <source> Please enter a picture index：</source>
        <translation> 请输入图片编号：</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Cords</source>
        <comment>cross-hair</comment>
        <translation>十字线</translation>
    </message>
    <message>
        <source>Cords</source>
        <comment>place by offsets</comment>
        <translation>按坐标定位</translation>
    </message>
    <message>
        <source>Draws a cross-hair through the middle of the preview</source>
        <translation>在预览区中央画出十字线</translation>
    </message>
    <message>
        <source>Places the entry by its drawing offsets from the middle of the preview, as the game draws it</source>
        <translation>按图片的坐标从预览区中央摆放，与游戏中绘制的位置一致</translation>
    </message>
    <message>
        <source>lead in %1</source>
        <translation>替换第 %1 项图片</translation>
    </message>
    <message>
        <source>X of %1</source>
        <translation>第 %1 项的 X</translation>
    </message>
    <message>
        <source>Y of %1</source>
        <translation>第 %1 项的 Y</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open library...</source>
        <translation>打开库(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Recent libraries</source>
        <translation>最近打开的库(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;New library...</source>
        <translation>新建库(&amp;N)...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>批量导出(&amp;E)...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Add picture...</source>
        <translation>添加图片(&amp;A)...</translation>
    </message>
    <message>
        <source>&amp;Import folder...</source>
        <translation>批量导入(&amp;I)...</translation>
    </message>
    <message>
        <source>&amp;Lead in picture...</source>
        <translation>替换当前图片(&amp;L)...</translation>
    </message>
    <message>
        <source>&amp;Delete entries...</source>
        <translation>删除图片(&amp;D)...</translation>
    </message>
    <message>
        <source>&amp;Copy offsets</source>
        <translation>复制坐标(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste offsets</source>
        <translation>粘贴坐标(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Move offsets</source>
        <translation>移动坐标(&amp;M)</translation>
    </message>
    <message>
        <source>Left by 1</source>
        <translation>左移 1</translation>
    </message>
    <message>
        <source>Right by 1</source>
        <translation>右移 1</translation>
    </message>
    <message>
        <source>Up by 1</source>
        <translation>上移 1</translation>
    </message>
    <message>
        <source>Down by 1</source>
        <translation>下移 1</translation>
    </message>
    <message>
        <source>Left by 10</source>
        <translation>左移 10</translation>
    </message>
    <message>
        <source>Right by 10</source>
        <translation>右移 10</translation>
    </message>
    <message>
        <source>Up by 10</source>
        <translation>上移 10</translation>
    </message>
    <message>
        <source>Down by 10</source>
        <translation>下移 10</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>放大(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>缩小(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Auto Zoom</source>
        <translation>自动缩放(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Transparent</source>
        <translation>透明(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Skip blank entries</source>
        <translation>跳过空白图片(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Cross-hair</source>
        <translation>十字线(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Place by offsets</source>
        <translation>按坐标定位(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>撤销 %1(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>重做 %1(&amp;R)</translation>
    </message>
    <message>
        <source>Another program has changed the library since this change, so it cannot be undone; nothing was written.</source>
        <translation>此修改之后另一个程序改动了该库，无法撤销；没有写入任何内容。</translation>
    </message>
    <message>
        <source>Another program has changed the library since this change was undone, so it cannot be redone; nothing was written.</source>
        <translation>撤销此修改之后另一个程序改动了该库，无法重做；没有写入任何内容。</translation>
    </message>
    <message>
        <source>Nothing was changed:
</source>
        <translation>没有做任何修改：
</translation>
    </message>
    <message>
        <source>paste offsets %1..%2</source>
        <translation>粘贴坐标 %1..%2</translation>
    </message>
    <message>
        <source>The offsets could not be pasted:
</source>
        <translation>坐标粘贴失败：
</translation>
    </message>
    <message>
        <source>&amp;Undo the last record written</source>
        <translation>撤销最后写入的记录(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Undo (not available)</source>
        <translation>撤销（不可用）(&amp;U)</translation>
    </message>
    <message>
        <source>Undo is not available: the last change replaced or wrote more than %1 MB</source>
        <translation>无法撤销：上一次修改替换或写入的内容超过 %1 MB</translation>
    </message>
    <message>
        <source>Undo is not available: an entry of the last change cannot be read whole</source>
        <translation>无法撤销：上一次修改中有一项无法完整读取</translation>
    </message>
    <message>
        <source>&amp;Redo the last record undone</source>
        <translation>重做刚撤销的记录(&amp;R)</translation>
    </message>
    <message>
        <source>A .wis file holds its entry table itself: it has no index to rebuild</source>
        <translation>.wis 文件自带条目表：没有可重建的索引</translation>
    </message>
    <message>
        <source>Rebuild the index of %1 from its data file? The old index is kept beside the new one.</source>
        <translation>要从数据文件重建 %1 的索引吗？旧索引会保留在新索引旁边。</translation>
    </message>
    <message>
        <source>Nothing to save: every byte of the library is listed</source>
        <translation>无可节省：库的每个字节都有索引指向</translation>
    </message>
    <message>
        <source>Compacted: %1 bytes saved</source>
        <translation>已压缩：节省 %1 字节</translation>
    </message>
    <message>
        <source>Rebuild the index from the data file (Repair...)?</source>
        <translation>要从数据文件重建索引（修复...）吗？</translation>
    </message>
    <message>
        <source>Con&amp;vert...</source>
        <translation>转换(&amp;V)...</translation>
    </message>
    <message>
        <source>&amp;Repair...</source>
        <translation>修复(&amp;R)...</translation>
    </message>
    <message>
        <source>&amp;Compact</source>
        <translation>压缩(&amp;C)</translation>
    </message>
    <message>
        <source>图库</source>
        <translation>图库</translation>
    </message>
    <message>
        <source>All pictures (*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif)|*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|PNG, JPEG and GIF (*.png;*.jpg;*.jpeg;*.gif)|*.png;*.jpg;*.jpeg;*.gif</source>
        <translation>全部图片 (*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif)|*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif|位图 (*.bmp)|*.bmp|图标 (*.ico)|*.ico|PNG、JPEG 和 GIF (*.png;*.jpg;*.jpeg;*.gif)|*.png;*.jpg;*.jpeg;*.gif</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Icons (*.ico)|*.ico</source>
        <translation>位图 (*.bmp)|*.bmp|PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|图标 (*.ico)|*.ico</translation>
    </message>
    <message>
        <source>Cannot write the picture &quot;%1&quot; as %2</source>
        <translation>无法把图片“%1”写成 %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an entry number</source>
        <translation>“%1”不是条目编号</translation>
    </message>
    <message>
        <source>There is no entry %1: the library holds no entries</source>
        <translation>没有条目 %1：此图库没有条目</translation>
    </message>
    <message>
        <source>There is no entry %1: the library holds entries 0 to %2</source>
        <translation>没有条目 %1：此图库的条目为 0 到 %2</translation>
    </message>
    <message>
        <source>%1 exists. Replace it?</source>
        <translation>%1 已存在。要替换它吗？</translation>
    </message>
</context>
<context>
    <name>TFrmNewWil</name>
    <message>
        <source>Folder：</source>
        <translation>文件夹：</translation>
    </message>
    <message>
        <source>New data：</source>
        <translation>新数据文件：</translation>
    </message>
    <message>
        <source>Coordinate access</source>
        <translation>坐标来源</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>从文件读取</translation>
    </message>
    <message>
        <source>Same cords</source>
        <translation>统一坐标</translation>
    </message>
    <message>
        <source>Source palette</source>
        <translation>调色板来源</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统调色板</translation>
    </message>
    <message>
        <source>Bmp File</source>
        <translation>首张位图</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>请输入图片所在路径!</source>
        <translation>请输入图片所在路径!</translation>
    </message>
    <message>
        <source>请输入新建数据文件名!</source>
        <translation>请输入新建数据文件名!</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; exists. Replace it with the new one?</source>
        <translation>图库“%1”已存在。要用新图库替换它吗？</translation>
    </message>
    <message>
        <source>建立新文件成功!</source>
        <translation>建立新文件成功!</translation>
    </message>
    <message>
        <source>建立新文件失败!
</source>
        <translation>建立新文件失败!
</translation>
    </message>
    <message>
        <source>Layout:</source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>ZEV2 Format(1) (FileType 0)</source>
        <translation>ZEV2 Format(1)（FileType 0）</translation>
    </message>
    <message>
        <source>ZEV2 Format(2) (FileType 1)</source>
        <translation>ZEV2 Format(2)（FileType 1）</translation>
    </message>
    <message>
        <source>EI3 (FileType 2, 65536 colours)</source>
        <translation>EI3（FileType 2，65536 色）</translation>
    </message>
    <message>
        <source>WIS (.wis, 256 colours)</source>
        <translation>WIS（.wis，256 色）</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>颜色：</translation>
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
        <translation>文件夹：</translation>
    </message>
    <message>
        <source>Photo index</source>
        <translation>图片编号</translation>
    </message>
    <message>
        <source>Start Num：</source>
        <translation>开始编号：</translation>
    </message>
    <message>
        <source>End Num：</source>
        <translation>结束编号：</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>请先打开wil文件！</source>
        <translation>请先打开wil文件！</translation>
    </message>
    <message>
        <source>请输入正确的编号</source>
        <translation>请输入正确的编号</translation>
    </message>
    <message>
        <source>请输入导出的位置！</source>
        <translation>请输入导出的位置！</translation>
    </message>
    <message>
        <source>导出已停止：</source>
        <translation>导出已停止：</translation>
    </message>
    <message>
        <source>批量导出图片成功！</source>
        <translation>批量导出图片成功！</translation>
    </message>
    <message>
        <source>PNG pictures, black transparent</source>
        <translation>PNG 图片，黑色透明</translation>
    </message>
</context>
<context>
    <name>TOtherToolsPage</name>
    <message>
        <source>颜色配置</source>
        <translation>颜色配置</translation>
    </message>
    <message>
        <source>Ardentry 示例文字</source>
        <translation>Ardentry 示例文字</translation>
    </message>
    <message>
        <source>物品数据库扩展</source>
        <translation>物品数据库扩展</translation>
    </message>
    <message>
        <source>物品重新排序</source>
        <translation>物品重新排序</translation>
    </message>
    <message>
        <source>保存路径：</source>
        <translation>保存路径：</translation>
    </message>
    <message>
        <source>数据库转换</source>
        <translation>数据库转换</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>界面语言</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Used from the next start of Ardentry.</source>
        <translation>下次启动 Ardentry 时生效。</translation>
    </message>
    <message>
        <source>Item database extension completed！</source>
        <translation>物品数据库扩展完成！</translation>
    </message>
</context>
<context>
    <name>TRunDialog</name>
    <message>
        <source>Select folder</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>TTable</name>
    <message>
        <source>record %1, %2: %3</source>
        <translation>第 %1 条记录，%2：%3</translation>
    </message>
</context>
<context>
    <name>filesafe</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>无法打开文件“%1”。%2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>无法写入文件“%1”。%2</translation>
    </message>
    <message>
        <source>It is not a regular file</source>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>无法创建文件“%1”。%2</translation>
    </message>
    <message>
        <source>Not saved: the save of &quot;%1&quot; before it failed</source>
        <translation>未保存：在它之前保存“%1”时失败了</translation>
    </message>
    <message>
        <source>Cannot put the new file in place of &quot;%1&quot;. %2</source>
        <translation>无法用新文件替换“%1”。%2</translation>
    </message>
    <message>
        <source>The new file of &quot;%1&quot; was not put in place; the change is finished the next time the file is opened</source>
        <translation>“%1”的新文件没有替换到位；下次打开该文件时会完成这次修改</translation>
    </message>
    <message>
        <source>The new file &quot;%1&quot; is missing</source>
        <translation>新文件“%1”不见了</translation>
    </message>
    <message>
        <source>%1; the files are part changed, and the change is finished the next time they are opened</source>
        <translation>%1；文件已部分修改，下次打开时会完成这次修改</translation>
    </message>
    <message>
        <source>%1; undoing it failed too</source>
        <translation>%1；撤销也失败了</translation>
    </message>
    <message>
        <source>%1; the change was undone and the files are as they were</source>
        <translation>%1；修改已撤销，文件保持原样</translation>
    </message>
    <message>
        <source>Cannot begin the change: cannot write &quot;%1&quot;. %2</source>
        <translation>无法开始修改：无法写入“%1”。%2</translation>
    </message>
    <message>
        <source>An earlier change of these files is not finished (&quot;%1&quot;)</source>
        <translation>这些文件之前的一次修改还没有完成（“%1”）</translation>
    </message>
    <message>
        <source>Cannot finish the change begun in &quot;%1&quot;: %2</source>
        <translation>无法完成“%1”中开始的修改：%2</translation>
    </message>
    <message>
        <source>Cannot finish the change begun in &quot;%1&quot;: it is damaged or names files that are not its own. Restore the files from a backup, then remove it</source>
        <translation>无法完成“%1”中开始的修改：它已损坏，或列出了不属于它的文件。请从备份恢复这些文件，然后删除它</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>gamedb</name>
    <message>
        <source>stopped before it was written</source>
        <translation>在写入之前已停止</translation>
    </message>
    <message>
        <source>record %1, field %2: %3</source>
        <translation>第 %1 条记录，字段 %2：%3</translation>
    </message>
    <message>
        <source>was written, but the files of the table it replaced could not be removed: %1; remove them before the server reads it</source>
        <translation>已写入，但被替换的表的文件无法删除：%1；请在服务器读取之前删除它们</translation>
    </message>
    <message>
        <source>is a folder, not a table</source>
        <translation>是文件夹，不是数据表</translation>
    </message>
    <message>
        <source>cannot open: %1</source>
        <translation>无法打开：%1</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>不是普通文件</translation>
    </message>
    <message>
        <source>is larger than any table</source>
        <translation>比任何数据表都大</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>%1 is outside the %2 range -%3 to %3</source>
        <translation>%1 超出了 %2 的范围（-%3 到 %3）</translation>
    </message>
    <message>
        <source>%1 bytes do not fit in a field of %2</source>
        <translation>%1 个字节放不进长度为 %2 的字段</translation>
    </message>
    <message>
        <source>the text holds a NUL byte, which would end it</source>
        <translation>文本中含有 NUL 字节，会把文本截断</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a decimal number</source>
        <translation>“%1”不是十进制数</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has more than %2 decimal places</source>
        <translation>“%1”的小数位超过 %2 位</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has more than %2 digits before the point</source>
        <translation>“%1”小数点前的位数超过 %2 位</translation>
    </message>
    <message>
        <source>%1 is not a logical value (0 or 1)</source>
        <translation>%1 不是逻辑值（0 或 1）</translation>
    </message>
    <message>
        <source>this NaN would read back as NULL</source>
        <translation>这个 NaN 读回时会变成空值（NULL）</translation>
    </message>
    <message>
        <source>%1 fields keep their data in the .MB file, which is not written</source>
        <translation>%1 字段的数据存放在 .MB 文件中，而这里不写该文件</translation>
    </message>
    <message>
        <source>record %1 needs an autoincrement number, and every number up to %2 is taken</source>
        <translation>第 %1 条记录需要一个自动编号，但直到 %2 的编号都已被占用</translation>
    </message>
    <message>
        <source>record %1 has %2 values for %3 fields</source>
        <translation>第 %1 条记录有 %2 个值，而字段有 %3 个</translation>
    </message>
    <message>
        <source>record %1: the key field %2 is empty; a keyed table&apos;s records need every key field</source>
        <translation>第 %1 条记录：主键字段 %2 为空；有主键的表，每条记录的所有主键字段都必须填写</translation>
    </message>
    <message>
        <source>key violation: records %1 and %2 both have the key (%3)</source>
        <translation>主键冲突：第 %1 条和第 %2 条记录的主键相同（%3）</translation>
    </message>
    <message>
        <source>the table is not open</source>
        <translation>数据表没有打开</translation>
    </message>
    <message>
        <source>can only be read: %1</source>
        <translation>只能读取：%1</translation>
    </message>
    <message>
        <source>the record is no longer as it was written; nothing was written</source>
        <translation>这条记录已不是写入时的样子；没有写入任何内容</translation>
    </message>
    <message>
        <source>cannot write the new table</source>
        <translation>无法写入新的数据表</translation>
    </message>
    <message>
        <source>%1: %2: %3</source>
        <translation>%1：%2：%3</translation>
    </message>
    <message>
        <source>cannot create a file beside it</source>
        <translation>无法在它旁边创建文件</translation>
    </message>
    <message>
        <source>cannot write the new file</source>
        <translation>无法写入新文件</translation>
    </message>
    <message>
        <source>cannot put the new file on the disk</source>
        <translation>无法把新文件写到磁盘上</translation>
    </message>
    <message>
        <source>cannot put the new file in place</source>
        <translation>无法用新文件替换原文件</translation>
    </message>
    <message>
        <source>cannot find it</source>
        <translation>找不到它</translation>
    </message>
    <message>
        <source>cannot find its folder</source>
        <translation>找不到它所在的文件夹</translation>
    </message>
    <message>
        <source>cannot write it</source>
        <translation>无法写入</translation>
    </message>
    <message>
        <source>cannot read it</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>the filter &quot;%1&quot; is not of the form FIELD = NUMBER</source>
        <translation>过滤条件“%1”不是“字段 = 数字”的形式</translation>
    </message>
    <message>
        <source>the filter names no field of the table: %1</source>
        <translation>过滤条件中的字段不在表中：%1</translation>
    </message>
    <message>
        <source>the filter&apos;s field %1 is a %2 field, not a whole number</source>
        <translation>过滤条件的字段 %1 是 %2 字段，不是整数字段</translation>
    </message>
    <message>
        <source>cannot copy the table: %1; nothing was changed</source>
        <translation>无法复制数据表：%1；没有任何改动</translation>
    </message>
    <message>
        <source>cannot be locked: no lock file can be made beside it (%1), so it cannot be changed there; nothing was written</source>
        <translation>无法锁定：不能在它旁边建立锁文件（%1），所以在那里无法修改它；没有写入任何内容</translation>
    </message>
    <message>
        <source>is being changed by another program; nothing was written. Try again when that change has finished.</source>
        <translation>正被另一个程序修改；没有写入任何内容。请等那边的修改完成后再试。</translation>
    </message>
    <message>
        <source>cannot be locked: its folder %1 does not exist</source>
        <translation>无法锁定：它所在的文件夹 %1 不存在</translation>
    </message>
    <message>
        <source>cannot open its lock file %1: %2</source>
        <translation>无法打开它的锁文件 %1：%2</translation>
    </message>
    <message>
        <source>it is not a table that can be read (%1)</source>
        <translation>它不是可以读取的数据表（%1）</translation>
    </message>
    <message>
        <source>its fields (names, types or sizes) are not those of %1, so it is another table</source>
        <translation>它的字段（名称、类型或长度）与 %1 的不同，所以是另一张表</translation>
    </message>
    <message>
        <source>it has memo or blob fields but no memo file (.MB) beside it, so their contents would be lost</source>
        <translation>它有备注或二进制字段，但旁边没有备注文件（.MB），这些字段的内容会丢失</translation>
    </message>
    <message>
        <source>cannot read its index %1</source>
        <translation>无法读取它的索引 %1</translation>
    </message>
    <message>
        <source>was changed by another program since it was read; nothing was written. Read the table again and make the change there.</source>
        <translation>读取之后已被另一个程序修改；没有写入任何内容。请重新读取数据表，再在上面修改。</translation>
    </message>
    <message>
        <source>is not keyed: it has no primary index</source>
        <translation>没有主键：它没有主索引</translation>
    </message>
    <message>
        <source>%1 is not %2</source>
        <translation>%1 不是%2</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>整数</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>a date (YYYY-MM-DD)</source>
        <translation>日期（YYYY-MM-DD）</translation>
    </message>
    <message>
        <source>a time (HH:MM:SS or HH:MM:SS.mmm)</source>
        <translation>时间（HH:MM:SS 或 HH:MM:SS.mmm）</translation>
    </message>
    <message>
        <source>hexadecimal bytes</source>
        <translation>十六进制字节</translation>
    </message>
    <message>
        <source>a date and time (YYYY-MM-DD HH:MM:SS or HH:MM:SS.mmm)</source>
        <translation>日期和时间（YYYY-MM-DD HH:MM:SS 或 HH:MM:SS.mmm）</translation>
    </message>
    <message>
        <source>a logical value (true, false, 1 or 0)</source>
        <translation>逻辑值（true、false、1 或 0）</translation>
    </message>
    <message>
        <source>a %1 field cannot be edited here</source>
        <translation>这里不能编辑 %1 字段</translation>
    </message>
    <message>
        <source>truncated header: the file has %1 bytes</source>
        <translation>文件头不完整：文件只有 %1 个字节</translation>
    </message>
    <message>
        <source>unknown version id %1</source>
        <translation>未知的版本号 %1</translation>
    </message>
    <message>
        <source>file type %1 is not a data table (.DB)</source>
        <translation>文件类型 %1 不是数据表（.DB）</translation>
    </message>
    <message>
        <source>truncated header: it takes %1 bytes, the file has %2</source>
        <translation>文件头不完整：文件头需要 %1 个字节，文件只有 %2 个</translation>
    </message>
    <message>
        <source>header size %1 is too small</source>
        <translation>文件头长度 %1 太小</translation>
    </message>
    <message>
        <source>block size %1 KiB is outside 1 to 32</source>
        <translation>块大小 %1 KiB 不在 1 到 32 之间</translation>
    </message>
    <message>
        <source>the table has no fields</source>
        <translation>数据表没有字段</translation>
    </message>
    <message>
        <source>%1 fields do not fit in a header of %2 bytes</source>
        <translation>%1 个字段放不进 %2 个字节的文件头</translation>
    </message>
    <message>
        <source>the field names run past the header</source>
        <translation>字段名超出了文件头</translation>
    </message>
    <message>
        <source>field %1 has no name</source>
        <translation>第 %1 个字段没有名称</translation>
    </message>
    <message>
        <source>field %1 (%2)</source>
        <translation>第 %1 个字段（%2）</translation>
    </message>
    <message>
        <source>%1 has the unknown type %2</source>
        <translation>%1 的类型 %2 未知</translation>
    </message>
    <message>
        <source>%1 of type %2 has the invalid size %3</source>
        <translation>%1 是 %2 类型，长度 %3 无效</translation>
    </message>
    <message>
        <source>a keyed table with %1 key fields of %2</source>
        <translation>有主键的表的主键字段数为 %1，而字段共 %2 个</translation>
    </message>
    <message>
        <source>record size %1 is not the sum of the field sizes (%2)</source>
        <translation>记录长度 %1 不等于各字段长度之和（%2）</translation>
    </message>
    <message>
        <source>record size %1 does not fit in a block of %2 bytes</source>
        <translation>记录长度 %1 放不进 %2 个字节的块</translation>
    </message>
    <message>
        <source>the header counts %1 blocks, the file holds %2</source>
        <translation>文件头记有 %1 个块，文件中只有 %2 个</translation>
    </message>
    <message>
        <source>first block %1 is past the last block %2</source>
        <translation>第一个块 %1 在最后一个块 %2 之后</translation>
    </message>
    <message>
        <source>block %1</source>
        <translation>块 %1</translation>
    </message>
    <message>
        <source>the header</source>
        <translation>文件头</translation>
    </message>
    <message>
        <source>%1 points to block %2, past the last block %3</source>
        <translation>%1 指向块 %2，超出了最后一个块 %3</translation>
    </message>
    <message>
        <source>block %1 points to itself</source>
        <translation>块 %1 指向它自己</translation>
    </message>
    <message>
        <source>the block chain loops back to block %1</source>
        <translation>块链绕回到了块 %1</translation>
    </message>
    <message>
        <source>block %1 is cut off before its header ends</source>
        <translation>块 %1 在块头结束之前就被截断了</translation>
    </message>
    <message>
        <source>block %1 names block %2 as its previous one, not %3</source>
        <translation>块 %1 记录的前一个块是 %2，而不是 %3</translation>
    </message>
    <message>
        <source>block %1 has a bad record size word %2 for records of %3 bytes</source>
        <translation>块 %1 的记录长度字 %2 与 %3 个字节的记录不符</translation>
    </message>
    <message>
        <source>block %1 is cut off inside its records</source>
        <translation>块 %1 在记录中间被截断了</translation>
    </message>
    <message>
        <source>the header counts %1 records, the block chain holds %2</source>
        <translation>文件头记有 %1 条记录，块链中有 %2 条</translation>
    </message>
    <message>
        <source>the header names block %1 as the last one, the chain ends at block %2</source>
        <translation>文件头记录的最后一个块是 %1，块链却结束于块 %2</translation>
    </message>
    <message>
        <source>the file is read-only: it can be viewed and exported, but not changed</source>
        <translation>文件是只读的：可以查看和导出，但不能修改</translation>
    </message>
    <message>
        <source>the table is encrypted; its records cannot be read</source>
        <translation>数据表已加密；无法读取它的记录</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1；%2</translation>
    </message>
    <message>
        <source>the character &quot;%1&quot; cannot be written in code page %2</source>
        <translation>字符“%1”无法用代码页 %2 写入</translation>
    </message>
    <message>
        <source>has no field %1</source>
        <translation>没有字段 %1</translation>
    </message>
    <message>
        <source>%1 holds more than one table named %2 in different letter case</source>
        <translation>%1 中有不止一张名为 %2 的表（字母大小写不同）</translation>
    </message>
    <message>
        <source>%1: cannot be loaded: %2</source>
        <translation>%1：无法载入：%2</translation>
    </message>
    <message>
        <source>cannot look at %1: %2</source>
        <translation>无法查看 %1：%2</translation>
    </message>
    <message>
        <source>cannot follow the link %1: %2</source>
        <translation>无法跟随链接 %1：%2</translation>
    </message>
    <message>
        <source>%1 is a folder</source>
        <translation>%1 是文件夹</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 不是普通文件</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>cannot read %1: not a regular file</source>
        <translation>无法读取 %1：不是普通文件</translation>
    </message>
    <message>
        <source>cannot give the copy the owner of %1: %2</source>
        <translation>无法让副本拥有 %1 的所有者：%2</translation>
    </message>
    <message>
        <source>cannot create a file beside %1: %2</source>
        <translation>无法在 %1 旁边创建文件：%2</translation>
    </message>
    <message>
        <source>cannot give the copy the permissions of %1: %2</source>
        <translation>无法让副本拥有 %1 的权限：%2</translation>
    </message>
    <message>
        <source>cannot write the copy of %1: %2</source>
        <translation>无法写入 %1 的副本：%2</translation>
    </message>
    <message>
        <source>cannot put the copy of %1 on the disk: %2</source>
        <translation>无法把 %1 的副本写到磁盘上：%2</translation>
    </message>
    <message>
        <source>cannot copy the table onto itself: %1 is the same file as %2; nothing was changed</source>
        <translation>不能把数据表复制到它自己上：%1 和 %2 是同一个文件；没有任何改动</translation>
    </message>
    <message>
        <source>%1 has two %2 files beside it (%3, %4); remove the one that does not belong to it</source>
        <translation>%1 旁边有两个 %2 文件（%3、%4）；请删除不属于它的那个</translation>
    </message>
    <message>
        <source>%1 (no %2.DB in %3)</source>
        <translation>%1（%3 中没有 %2.DB）</translation>
    </message>
    <message>
        <source>cannot lock the copy of %1: %2</source>
        <translation>无法锁定 %1 的副本：%2</translation>
    </message>
    <message>
        <source>cannot copy the table: %1</source>
        <translation>无法复制数据表：%1</translation>
    </message>
    <message>
        <source>the header to keep has %1 bytes, not %2</source>
        <translation>要保留的文件头有 %1 个字节，而不是 %2 个</translation>
    </message>
    <message>
        <source>%1 records need %2 blocks; a table holds at most 65535</source>
        <translation>%1 条记录需要 %2 个块；一个数据表最多只能有 65535 个块</translation>
    </message>
    <message>
        <source>the header to start from has %1 bytes, not %2</source>
        <translation>作为起点的文件头有 %1 个字节，而不是 %2 个</translation>
    </message>
    <message>
        <source>a table needs at least one field</source>
        <translation>数据表至少需要一个字段</translation>
    </message>
    <message>
        <source>%1 fields are more than 255</source>
        <translation>%1 个字段超过了 255 个</translation>
    </message>
    <message>
        <source>a field name holds a NUL byte</source>
        <translation>字段名中含有 NUL 字节</translation>
    </message>
    <message>
        <source>records of %1 bytes do not fit in blocks of %2</source>
        <translation>%1 个字节的记录放不进 %2 个字节的块</translation>
    </message>
    <message>
        <source>the name does not fit in the header&apos;s %1 bytes</source>
        <translation>名称放不进文件头中的 %1 个字节</translation>
    </message>
    <message>
        <source>the field names take more room than a header has</source>
        <translation>字段名所占的空间超出了文件头的容量</translation>
    </message>
    <message>
        <source>field %1 of type %2 cannot take %3 bytes</source>
        <translation>第 %1 个字段是 %2 类型，不能占 %3 个字节</translation>
    </message>
    <message>
        <source>its key does not fit in an index header</source>
        <translation>它的主键放不进索引的文件头</translation>
    </message>
    <message>
        <source>is encrypted: its keys cannot be read</source>
        <translation>已加密：无法读取它的主键</translation>
    </message>
    <message>
        <source>its key is too long for the index&apos;s blocks</source>
        <translation>它的主键太长，放不进索引的块</translation>
    </message>
    <message>
        <source>one block of its index would stand for %1 records, more than its count holds</source>
        <translation>它的索引中有一个块要代表 %1 条记录，超出了计数所能容纳的数目</translation>
    </message>
    <message>
        <source>its index needs more than 65535 blocks</source>
        <translation>它的索引需要超过 65535 个块</translation>
    </message>
    <message>
        <source>%1 beside it is not a regular file</source>
        <translation>它旁边的 %1 不是普通文件</translation>
    </message>
    <message>
        <source>file type %1 is not a secondary index (.Xnn)</source>
        <translation>文件类型 %1 不是辅助索引 (.Xnn)</translation>
    </message>
    <message>
        <source>a secondary index cannot be kept with it: %1</source>
        <translation>无法随其保持辅助索引：%1</translation>
    </message>
    <message>
        <source>its %1 fields (%2 in the key) are not indexed fields, the table&apos;s %3 key fields and a block number</source>
        <translation>其 %1 个字段（键中 %2 个）不是“索引字段、数据表的 %3 个键字段和一个块号”</translation>
    </message>
    <message>
        <source>the table has no field %1 of its type and size</source>
        <translation>数据表没有该类型和大小的字段 %1</translation>
    </message>
    <message>
        <source>its field %1 is not the table&apos;s key field %2</source>
        <translation>其字段 %1 不是数据表的键字段 %2</translation>
    </message>
    <message>
        <source>its last field %1 is not a block number</source>
        <translation>其最后一个字段 %1 不是块号</translation>
    </message>
    <message>
        <source>its records of %1 bytes do not fit the table</source>
        <translation>其 %1 字节的记录与数据表不符</translation>
    </message>
    <message>
        <source>the records of this secondary index are missing</source>
        <translation>缺少此辅助索引的记录文件</translation>
    </message>
    <message>
        <source>cannot read it: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>cannot write the new %1</source>
        <translation>无法写入新的 %1</translation>
    </message>
    <message>
        <source>is missing: the table keeps its memos and blobs there</source>
        <translation>不存在：该表的备注和二进制数据保存在其中</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes does not start a block</source>
        <translation>位于 %1、长 %2 字节的数据项不在块的开头</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes lies past the end of the file</source>
        <translation>位于 %1、长 %2 字节的数据项超出了文件末尾</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes is in a block of type %3</source>
        <translation>位于 %1、长 %2 字节的数据项所在块的类型为 %3</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes is %3 bytes long in its block</source>
        <translation>位于 %1、长 %2 字节的数据项在其块中记为 %3 字节</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes is in a block that counts no blocks</source>
        <translation>位于 %1、长 %2 字节的数据项所在块的块数为零</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes names slot %3 of 64</source>
        <translation>位于 %1、长 %2 字节的数据项指向 64 个槽位中的第 %3 个</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes names an empty slot</source>
        <translation>位于 %1、长 %2 字节的数据项指向一个空槽位</translation>
    </message>
    <message>
        <source>the item at %1 of %2 bytes runs past its block or the file</source>
        <translation>位于 %1、长 %2 字节的数据项超出了其块或文件</translation>
    </message>
</context>
<context>
    <name>imagelib</name>
    <message>
        <source>DIB is invalid</source>
        <translation>位图无效</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>读取数据出错</translation>
    </message>
    <message>
        <source>DIB cannot be made</source>
        <translation>无法建立位图</translation>
    </message>
    <message>
        <source>PixelFormat in invalid</source>
        <translation>像素格式无效</translation>
    </message>
    <message>
        <source>Bitcount in invalid (%1)</source>
        <translation>颜色位数无效（%1）</translation>
    </message>
    <message>
        <source>Unsupported BMP compression (%1): only uncompressed, RLE8, RLE4 and bitfields pictures can be read</source>
        <translation>不支持的 BMP 压缩方式（%1）：只能读取未压缩、RLE8、RLE4 和位域格式的图片</translation>
    </message>
    <message>
        <source>Entries of 24-bit libraries cannot be written: their pixel layout is not defined</source>
        <translation>无法写入 24 位库的图片：它们的像素格式没有定义</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels does not fit an entry: its width rounded up to a multiple of 4 and its height must be at most %3</source>
        <translation>%1 x %2 像素的图片放不进一个条目：宽度补齐到 4 的倍数后和高度都不能超过 %3</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be listed: %2</source>
        <translation>无法列出文件夹“%1”的内容：%2</translation>
    </message>
    <message>
        <source>Cannot lock file &quot;%1&quot;. %2</source>
        <translation>无法锁定文件“%1”。%2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; of &quot;%2&quot; does not exist</source>
        <translation>“%2”所在的文件夹“%1”不存在</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; is being changed by another program; nothing was written. Try again when that change has finished.</source>
        <translation>库“%1”正被另一个程序修改；没有写入任何内容。请等那边的修改完成后再试。</translation>
    </message>
    <message>
        <source>Another program holds it</source>
        <translation>另一个程序占用着它</translation>
    </message>
    <message>
        <source>The files of &quot;%1&quot; lie in different folders (through links): it cannot be rewritten safely</source>
        <translation>“%1”的文件（经过链接）位于不同的文件夹中：无法安全地重写</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>无法写入文件“%1”。%2</translation>
    </message>
    <message>
        <source>File &quot;%1&quot; ended before %2 bytes</source>
        <translation>文件“%1”不足 %2 个字节</translation>
    </message>
    <message>
        <source>The new file &quot;%1&quot; is missing or incomplete; the library was not changed</source>
        <translation>新文件“%1”不见了或不完整；库没有改动</translation>
    </message>
    <message>
        <source>The new files of &quot;%1&quot; were not put in place</source>
        <translation>“%1”的新文件没有替换到位</translation>
    </message>
    <message>
        <source>%1: metafile pictures (.emf, .wmf) cannot be drawn here</source>
        <translation>%1：这里不能显示图元文件（.emf、.wmf）</translation>
    </message>
    <message>
        <source>%1: unknown picture file extension (%2)</source>
        <translation>%1：未知的图片文件扩展名（%2）</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 is not a library file: part of its path is a file.</source>
        <translation>%1 不是库文件：它的路径中有一部分是文件。</translation>
    </message>
    <message>
        <source>%1 不存在.</source>
        <translation>%1 不存在.</translation>
    </message>
    <message>
        <source>%1 cannot be read. %2</source>
        <translation>无法读取 %1。%2</translation>
    </message>
    <message>
        <source>%1 is a folder, not a library file.</source>
        <translation>%1 是文件夹，不是库文件。</translation>
    </message>
    <message>
        <source>%1 is not a library file (it is a device, pipe or socket).</source>
        <translation>%1 不是库文件（它是设备、管道或套接字）。</translation>
    </message>
    <message>
        <source>A change to &quot;%1&quot; was interrupted while it was being put in place, and it cannot be finished here (the folder cannot be changed by this user, or another program is still at it). Open the library once as a user who may change its folder, and the change is finished.</source>
        <translation>对“%1”的修改在替换文件时被中断，这里无法完成它（当前用户不能修改该文件夹，或另一个程序仍在处理）。请以能修改该文件夹的用户打开一次这个库，修改就会完成。</translation>
    </message>
    <message>
        <source>The library&apos;s index cannot be read: %1</source>
        <translation>无法读取库的索引：%1</translation>
    </message>
    <message>
        <source>Every slot of the index &quot;%1&quot; is negative: it lists no entry</source>
        <translation>索引“%1”的每一项都是负数：它没有列出任何条目</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too short to hold an entry table</source>
        <translation>“%1”太短，放不下条目表</translation>
    </message>
    <message>
        <source>The entry table of &quot;%1&quot; starts outside the file</source>
        <translation>“%1”的条目表起点在文件之外</translation>
    </message>
    <message>
        <source>The data file &quot;%1&quot; is %2 bytes, shorter than its header and palette (%3 bytes): it is damaged</source>
        <translation>数据文件“%1”只有 %2 个字节，比文件头和调色板（%3 个字节）还短：文件已损坏</translation>
    </message>
    <message>
        <source>The entry count in the header of &quot;%1&quot; is damaged (%2)</source>
        <translation>“%1”文件头中的条目数已损坏（%2）</translation>
    </message>
    <message>
        <source>The header of &quot;%1&quot; counts %2 entries, but its index &quot;%3&quot; lists %4: the count is damaged, and only the %4 listed entries can be read</source>
        <translation>“%1”的文件头记有 %2 个条目，但它的索引“%3”只列出 %4 个：条目数已损坏，只能读取列出的 %4 个条目</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; was changed by another program. It has been read again and nothing was written; check the entry and try again.</source>
        <translation>库“%1”已被另一个程序修改。已重新读取，没有写入任何内容；请核对条目后再试。</translation>
    </message>
    <message>
        <source>Entry %1 is not in the library</source>
        <translation>库中没有第 %1 个条目</translation>
    </message>
    <message>
        <source>The library cannot grow past 2 GB: its index holds 32-bit offsets</source>
        <translation>库不能超过 2 GB：它的索引只能存放 32 位偏移</translation>
    </message>
    <message>
        <source>Entry %1 is damaged: its header is not in the file</source>
        <translation>第 %1 个条目已损坏：它的头部不在文件中</translation>
    </message>
    <message>
        <source>This library (FileColorCount 16777216) cannot be changed: the layout of its 24-bit entries is not defined</source>
        <translation>不能修改这个库（FileColorCount 16777216）：它的 24 位条目的格式没有定义</translation>
    </message>
    <message>
        <source>The library &quot;%1&quot; is read-only: it can be viewed and exported, but not changed</source>
        <translation>库“%1”是只读的：可以查看和导出，但不能修改</translation>
    </message>
    <message>
        <source>%1. The library can be viewed and exported, but it cannot be changed.</source>
        <translation>%1。这个库可以查看和导出，但不能修改。</translation>
    </message>
    <message>
        <source>No library is open</source>
        <translation>没有打开库</translation>
    </message>
    <message>
        <source>Entry %1 is damaged: its header is not in the file; nothing was written</source>
        <translation>第 %1 个条目已损坏：它的头部不在文件中；没有写入任何内容</translation>
    </message>
    <message>
        <source>Entry %1 is damaged: its pixels run past the end of the file; nothing was written</source>
        <translation>第 %1 个条目已损坏：它的像素超出了文件末尾；没有写入任何内容</translation>
    </message>
    <message>
        <source>Entries %1 are not in the library, which holds %2</source>
        <translation>库中没有条目 %1，库里共有 %2 个条目</translation>
    </message>
    <message>
        <source>The library cannot hold that many entries</source>
        <translation>库放不下这么多条目</translation>
    </message>
    <message>
        <source>Stopped before entry %1: the library was not changed</source>
        <translation>在第 %1 个条目之前停止：库没有改动</translation>
    </message>
    <message>
        <source>New entry %1 is not a %2-bit entry picture</source>
        <translation>新条目 %1 不是 %2 位的条目图片</translation>
    </message>
    <message>
        <source>Stopped before the new files were put in place: the library was not changed</source>
        <translation>在替换新文件之前停止：库没有改动</translation>
    </message>
    <message>
        <source>Cannot give the new file the owner, group and access list of &quot;%1&quot;: %2; the library was not changed</source>
        <translation>无法让新文件沿用“%1”的所有者、组和访问控制列表：%2；库没有改动</translation>
    </message>
    <message>
        <source>The bytes to write are incomplete</source>
        <translation>要写入的字节不完整</translation>
    </message>
    <message>
        <source>The library is shorter than expected; nothing was written</source>
        <translation>库比预期的短；没有写入任何内容</translation>
    </message>
    <message>
        <source>An entry of %1 x %2 pixels cannot be written in this layout (at most %3 pixels a side)</source>
        <translation>%1 x %2 像素的条目不能以此格式写入（每边最多 %3 像素）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a .wis file: its entry table is in the file itself, and it has no index to rebuild</source>
        <translation>“%1”是 .wis 文件：其条目表就在文件中，没有可重建的索引</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a library: its header is none of the known layouts</source>
        <translation>“%1”不是库：其文件头不是已知的任何格式</translation>
    </message>
    <message>
        <source>Entries found: %1 (in stored order)
Index slots: %2, %3 of them kept from the old index
Unread: %4 bytes from offset %5</source>
        <translation>找到条目：%1 个（按存储顺序）
索引槽：%2 个，其中 %3 个沿用旧索引
未读：从偏移 %5 起的 %4 字节</translation>
    </message>
    <message>
        <source>%1
The old index is kept as %2</source>
        <translation>%1
旧索引保留为 %2</translation>
    </message>
    <message>
        <source>%1
The data file&apos;s entry count is now %2</source>
        <translation>%1
数据文件的条目数现为 %2</translation>
    </message>
    <message>
        <source>%1. Repair the index before compacting the library.</source>
        <translation>%1。请先修复索引再压缩库。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written: no new file can be made in its folder. %2</source>
        <translation>无法写入“%1”：它所在的文件夹中不能建立新文件。%2</translation>
    </message>
    <message>
        <source>This library (.wis) cannot be changed: there is no Hair.wil beside it to take its palette from</source>
        <translation>不能修改这个库（.wis）：它旁边没有可取调色板的 Hair.wil</translation>
    </message>
    <message>
        <source>%1
%2 slots of the old index are left out: no entry is left for them</source>
        <translation>%1
旧索引中有 %2 个槽位被舍弃：已没有条目可供它们列出</translation>
    </message>
    <message>
        <source>Entry %1 is damaged: its table record is shorter than an entry header; nothing was written</source>
        <translation>第 %1 个条目已损坏：它的表记录比条目头部还短；没有写入任何内容</translation>
    </message>
</context>
<context>
    <name>libedit</name>
    <message>
        <source>Offset file &quot;%1&quot; is not a regular file</source>
        <translation>坐标文件“%1”不是普通文件</translation>
    </message>
    <message>
        <source>Offset file &quot;%1&quot; does not hold two lines</source>
        <translation>坐标文件“%1”不足两行</translation>
    </message>
    <message>
        <source>Offset file &quot;%1&quot; does not hold two lines in its first 4096 bytes</source>
        <translation>坐标文件“%1”的前 4096 个字节中不足两行</translation>
    </message>
    <message>
        <source>Stopped before %1</source>
        <translation>在 %1 之前停止</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds %2 bitmaps, fewer than the %3 entries of the range; nothing was written</source>
        <translation>文件夹“%1”中只有 %2 张位图，少于范围内的 %3 个条目；没有写入任何内容</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be listed: %2</source>
        <translation>无法列出文件夹“%1”的内容：%2</translation>
    </message>
    <message>
        <source>Entries %1..%2 are not in the library</source>
        <translation>库中没有条目 %1..%2</translation>
    </message>
    <message>
        <source>The folder holds no bitmap to take the palette from</source>
        <translation>文件夹中没有可以取调色板的位图</translation>
    </message>
    <message>
        <source>This bitmap has no colour table to take the palette from (it is not 8 bits or fewer a pixel)</source>
        <translation>这张位图没有可以取调色板的颜色表（它不是每像素 8 位或更少）</translation>
    </message>
    <message>
        <source>Stopped before this bitmap</source>
        <translation>在这张位图之前停止</translation>
    </message>
    <message>
        <source>The library would pass 2 GB: its index holds 32-bit offsets</source>
        <translation>库会超过 2 GB：它的索引只能存放 32 位偏移</translation>
    </message>
    <message>
        <source>No library is open</source>
        <translation>没有打开的库</translation>
    </message>
    <message>
        <source>%1. Repair the index before converting the library.</source>
        <translation>%1。请先修复索引再转换库。</translation>
    </message>
    <message>
        <source>This conversion cannot be made: %1</source>
        <translation>无法进行此转换：%1</translation>
    </message>
    <message>
        <source>A .wis library&apos;s name must end in &quot;.wis&quot;: %1</source>
        <translation>.wis 库的文件名必须以“.wis”结尾：%1</translation>
    </message>
    <message>
        <source>A name ending in &quot;.wis&quot; is read as a .wis library, not as FileType %2: %1</source>
        <translation>以“.wis”结尾的文件名会被读作 .wis 库，而不是 FileType %2：%1</translation>
    </message>
    <message>
        <source>%1 is the library being converted: it is not written over</source>
        <translation>%1 是正在转换的库：不会覆盖它</translation>
    </message>
    <message>
        <source>%1 exists; it is replaced only when asked</source>
        <translation>%1 已存在；只有在要求时才替换</translation>
    </message>
    <message>
        <source>There is no Hair.wil beside %1: its readers take its colours from the Hair.wil they find there</source>
        <translation>%1 旁边没有 Hair.wil：读取它的程序从那里找到的 Hair.wil 取颜色</translation>
    </message>
    <message>
        <source>Stopped before entry %1</source>
        <translation>在条目 %1 之前停止</translation>
    </message>
    <message>
        <source>Entry %1 cannot be read whole (it is damaged or larger than its layout shows)</source>
        <translation>条目 %1 无法完整读取（已损坏或超出其格式可显示的大小）</translation>
    </message>
    <message>
        <source>Cannot make the folder &quot;%1&quot;: %2</source>
        <translation>无法建立文件夹“%1”：%2</translation>
    </message>
    <message>
        <source>It is a folder, not a library file</source>
        <translation>它是文件夹，不是图库文件</translation>
    </message>
    <message>
        <source>It is not a regular file</source>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <source>The folder holds no bitmaps (*.bmp): no library was made</source>
        <translation>文件夹中没有位图（*.bmp）：未建立图库</translation>
    </message>
    <message>
        <source>This library cannot be made: %1</source>
        <translation>无法建立此图库：%1</translation>
    </message>
    <message>
        <source>A .wis library&apos;s name must end in &quot;.wis&quot;</source>
        <translation>.wis 库的文件名必须以“.wis”结尾</translation>
    </message>
    <message>
        <source>A name ending in &quot;.wis&quot; is read as a .wis library, not as FileType %1</source>
        <translation>以“.wis”结尾的文件名会被读作 .wis 库，而不是 FileType %1</translation>
    </message>
</context>
</TS>
