<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AutoUnit</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>“%1”不是有效的整数</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid border size: the box would be too large</source>
        <translation>“%1”不是有效的边框大小：选框会过大</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels cannot be made</source>
        <translation>无法生成 %1 x %2 像素的图片</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>位图无效</translation>
    </message>
    <message>
        <source>Metafile pictures (.emf, .wmf) cannot be opened here: only bitmaps and icons</source>
        <translation>这里不能打开图元文件（.emf、.wmf）：只能打开位图和图标</translation>
    </message>
    <message>
        <source>Unknown picture file extension (.%1)</source>
        <translation>未知的图片文件扩展名（.%1）</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>无法打开文件“%1”。%2</translation>
    </message>
    <message>
        <source>Icon image is not valid</source>
        <translation>图标无效</translation>
    </message>
    <message>
        <source>An empty (0 x 0) picture cannot be saved</source>
        <translation>不能保存空的（0 x 0）图片</translation>
    </message>
    <message>
        <source>Cannot create folder %1</source>
        <translation>无法创建文件夹 %1</translation>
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
    <name>TMainFrm</name>
    <message>
        <source>Current File :</source>
        <translation>当前文件：</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>打开图片</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Crop Selected</source>
        <translation>裁剪选区</translation>
    </message>
    <message>
        <source>Save Current</source>
        <translation>保存当前</translation>
    </message>
    <message>
        <source>W :</source>
        <translation>宽：</translation>
    </message>
    <message>
        <source>H :</source>
        <translation>高：</translation>
    </message>
    <message>
        <source>Make Selection</source>
        <translation>生成选区</translation>
    </message>
    <message>
        <source>ScanColor :</source>
        <translation>扫描颜色：</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>BorderSize :</source>
        <translation>边框大小：</translation>
    </message>
    <message>
        <source>Scan Selection</source>
        <translation>扫描选区</translation>
    </message>
    <message>
        <source>Folder Structure</source>
        <translation>文件夹结构</translation>
    </message>
    <message>
        <source>- DoScan</source>
        <translation>- 扫描</translation>
    </message>
    <message>
        <source>+ DoCustom</source>
        <translation>+ 自定义选框</translation>
    </message>
    <message>
        <source>- BorderSize :</source>
        <translation>- 边框大小：</translation>
    </message>
    <message>
        <source>- W :</source>
        <translation>- 宽：</translation>
    </message>
    <message>
        <source>- ScanColor  :</source>
        <translation>- 扫描颜色：</translation>
    </message>
    <message>
        <source>- H  :</source>
        <translation>- 高：</translation>
    </message>
    <message>
        <source>Set Folder Structure</source>
        <translation>设置文件夹结构</translation>
    </message>
    <message>
        <source>Crop Current Folder</source>
        <translation>裁剪当前文件夹</translation>
    </message>
    <message>
        <source>Skip damaged pictures (list them at the end) instead of stopping</source>
        <translation>跳过损坏的图片（最后列出），不中止</translation>
    </message>
    <message>
        <source>Mouse Position</source>
        <translation>鼠标位置</translation>
    </message>
    <message>
        <source>Selection Size</source>
        <translation>选区大小</translation>
    </message>
    <message>
        <source>W:</source>
        <translation>宽：</translation>
    </message>
    <message>
        <source>H:</source>
        <translation>高：</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>界面语言</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>选择文件夹</translation>
    </message>
    <message>
        <source>PellaryCropper - sprite cropper by the Ardentry project</source>
        <translation>PellaryCropper - Ardentry 项目的精灵图裁剪工具</translation>
    </message>
    <message>
        <source>The language is used from the next start of PellaryCropper.</source>
        <translation>下次启动 PellaryCropper 时使用新的界面语言。</translation>
    </message>
    <message>
        <source>No picture has been opened, so there is no file to save over: use Save As</source>
        <translation>还没有打开图片，没有可覆盖保存的文件：请使用“另存为”</translation>
    </message>
    <message>
        <source>The picture holds nothing but the scan colour: no box</source>
        <translation>图片中只有扫描颜色：没有选框</translation>
    </message>
    <message>
        <source>+ DoScan</source>
        <translation>+ 扫描</translation>
    </message>
    <message>
        <source>- DoCustom</source>
        <translation>- 自定义选框</translation>
    </message>
    <message>
        <source>Open a picture first: the custom box is centred on the picture shown when the run starts</source>
        <translation>请先打开一张图片：自定义选框以开始时显示的图片为中心</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source> (continuing the stopped run: %1 files were done before)</source>
        <translation>（继续上次停止的裁剪：之前已完成 %1 个文件）</translation>
    </message>
    <message>
        <source>Stopped before file %1 of %2 (%3): %4 cropped%5; &quot;Crop Current Folder&quot; goes on from there</source>
        <translation>在第 %1 个文件（共 %2 个，%3）之前停止：已裁剪 %4 个%5；“裁剪当前文件夹”会从这里继续</translation>
    </message>
    <message>
        <source>Cropping file %1 of %2: %3%4</source>
        <translation>正在裁剪第 %1 个文件（共 %2 个）：%3%4</translation>
    </message>
    <message>
        <source>Stopped at %1: %2 cropped</source>
        <translation>在 %1 处停止：已裁剪 %2 个</translation>
    </message>
    <message>
        <source>%1: %2 (the files cropped before it stay cropped; it and the files not yet cropped are unchanged)</source>
        <translation>%1：%2（之前裁剪的文件保持裁剪后的样子；此文件和尚未裁剪的文件没有改动）</translation>
    </message>
    <message>
        <source>Cropped %1 of %2 files; %3 held nothing to crop%4</source>
        <translation>已裁剪 %1 个文件（共 %2 个）；%3 个没有可裁剪的内容%4</translation>
    </message>
    <message>
        <source>; %1 could not be read and were skipped: %2</source>
        <translation>；%1 个无法读取，已跳过：%2</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>TPictureDialog</name>
    <message>
        <source>All (*.bmp *.ico);;Bitmaps (*.bmp);;Icons (*.ico)</source>
        <translation>全部 (*.bmp *.ico);;位图 (*.bmp);;图标 (*.ico)</translation>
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
</context>
</TS>
