<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AutoUnit</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid border size: the box would be too large</source>
        <translation>&apos;%1&apos; is not a valid border size: the box would be too large</translation>
    </message>
    <message>
        <source>A picture of %1 x %2 pixels cannot be made</source>
        <translation>A picture of %1 x %2 pixels cannot be made</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>Bitmap image is not valid</translation>
    </message>
    <message>
        <source>Metafile pictures (.emf, .wmf) cannot be opened here: only bitmaps and icons</source>
        <translation>Metafile pictures (.emf, .wmf) cannot be opened here: only bitmaps and icons</translation>
    </message>
    <message>
        <source>Unknown picture file extension (.%1)</source>
        <translation>Unknown picture file extension (.%1)</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Icon image is not valid</source>
        <translation>Icon image is not valid</translation>
    </message>
    <message>
        <source>An empty (0 x 0) picture cannot be saved</source>
        <translation>An empty (0 x 0) picture cannot be saved</translation>
    </message>
    <message>
        <source>Cannot create folder %1</source>
        <translation>Cannot create folder %1</translation>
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
    <name>TMainFrm</name>
    <message>
        <source>Current File :</source>
        <translation>Current File :</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Open Image</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Crop Selected</source>
        <translation>Crop Selected</translation>
    </message>
    <message>
        <source>Save Current</source>
        <translation>Save Current</translation>
    </message>
    <message>
        <source>W :</source>
        <translation>W :</translation>
    </message>
    <message>
        <source>H :</source>
        <translation>H :</translation>
    </message>
    <message>
        <source>Make Selection</source>
        <translation>Make Selection</translation>
    </message>
    <message>
        <source>ScanColor :</source>
        <translation>ScanColor :</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>BorderSize :</source>
        <translation>BorderSize :</translation>
    </message>
    <message>
        <source>Scan Selection</source>
        <translation>Scan Selection</translation>
    </message>
    <message>
        <source>Folder Structure</source>
        <translation>Folder Structure</translation>
    </message>
    <message>
        <source>- DoScan</source>
        <translation>- DoScan</translation>
    </message>
    <message>
        <source>+ DoCustom</source>
        <translation>+ DoCustom</translation>
    </message>
    <message>
        <source>- BorderSize :</source>
        <translation>- BorderSize :</translation>
    </message>
    <message>
        <source>- W :</source>
        <translation>- W :</translation>
    </message>
    <message>
        <source>- ScanColor  :</source>
        <translation>- ScanColor  :</translation>
    </message>
    <message>
        <source>- H  :</source>
        <translation>- H  :</translation>
    </message>
    <message>
        <source>Set Folder Structure</source>
        <translation>Set Folder Structure</translation>
    </message>
    <message>
        <source>Crop Current Folder</source>
        <translation>Crop Current Folder</translation>
    </message>
    <message>
        <source>Skip damaged pictures (list them at the end) instead of stopping</source>
        <translation>Skip damaged pictures (list them at the end) instead of stopping</translation>
    </message>
    <message>
        <source>Mouse Position</source>
        <translation>Mouse Position</translation>
    </message>
    <message>
        <source>Selection Size</source>
        <translation>Selection Size</translation>
    </message>
    <message>
        <source>W:</source>
        <translation>W:</translation>
    </message>
    <message>
        <source>H:</source>
        <translation>H:</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Select Directory</translation>
    </message>
    <message>
        <source>PellaryCropper - sprite cropper by the Ardentry project</source>
        <translation>PellaryCropper - sprite cropper by the Ardentry project</translation>
    </message>
    <message>
        <source>The language is used from the next start of PellaryCropper.</source>
        <translation>The language is used from the next start of PellaryCropper.</translation>
    </message>
    <message>
        <source>No picture has been opened, so there is no file to save over: use Save As</source>
        <translation>No picture has been opened, so there is no file to save over: use Save As</translation>
    </message>
    <message>
        <source>The picture holds nothing but the scan colour: no box</source>
        <translation>The picture holds nothing but the scan colour: no box</translation>
    </message>
    <message>
        <source>+ DoScan</source>
        <translation>+ DoScan</translation>
    </message>
    <message>
        <source>- DoCustom</source>
        <translation>- DoCustom</translation>
    </message>
    <message>
        <source>Open a picture first: the custom box is centred on the picture shown when the run starts</source>
        <translation>Open a picture first: the custom box is centred on the picture shown when the run starts</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source> (continuing the stopped run: %1 files were done before)</source>
        <translation> (continuing the stopped run: %1 files were done before)</translation>
    </message>
    <message>
        <source>Stopped before file %1 of %2 (%3): %4 cropped%5; &quot;Crop Current Folder&quot; goes on from there</source>
        <translation>Stopped before file %1 of %2 (%3): %4 cropped%5; &quot;Crop Current Folder&quot; goes on from there</translation>
    </message>
    <message>
        <source>Cropping file %1 of %2: %3%4</source>
        <translation>Cropping file %1 of %2: %3%4</translation>
    </message>
    <message>
        <source>Stopped at %1: %2 cropped</source>
        <translation>Stopped at %1: %2 cropped</translation>
    </message>
    <message>
        <source>%1: %2 (the files cropped before it stay cropped; it and the files not yet cropped are unchanged)</source>
        <translation>%1: %2 (the files cropped before it stay cropped; it and the files not yet cropped are unchanged)</translation>
    </message>
    <message>
        <source>Cropped %1 of %2 files; %3 held nothing to crop%4</source>
        <translation>Cropped %1 of %2 files; %3 held nothing to crop%4</translation>
    </message>
    <message>
        <source>; %1 could not be read and were skipped: %2</source>
        <translation>; %1 could not be read and were skipped: %2</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TPictureDialog</name>
    <message>
        <source>All (*.bmp *.ico);;Bitmaps (*.bmp);;Icons (*.ico)</source>
        <translation>All (*.bmp *.ico);;Bitmaps (*.bmp);;Icons (*.ico)</translation>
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
</context>
</TS>
