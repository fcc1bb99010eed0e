<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AuxFile</name>
    <message>
        <location filename="../src/core/AuxFile.cpp" line="623"/>
        <source>The name is empty.</source>
        <translation>名前が空です。</translation>
    </message>
    <message>
        <location filename="../src/core/AuxFile.cpp" line="625"/>
        <source>&quot;%1&quot; is not a file name.</source>
        <translation>&quot;%1&quot; はファイル名として使えません。</translation>
    </message>
    <message>
        <location filename="../src/core/AuxFile.cpp" line="627"/>
        <source>A file name cannot hold &quot;/&quot;.</source>
        <translation>ファイル名に &quot;/&quot; は使えません。</translation>
    </message>
    <message>
        <location filename="../src/core/AuxFile.cpp" line="629"/>
        <source>A file name cannot hold &quot;\&quot;.</source>
        <translation>ファイル名に &quot;\&quot; は使えません。</translation>
    </message>
    <message>
        <location filename="../src/core/AuxFile.cpp" line="631"/>
        <source>A file name cannot hold a NUL character.</source>
        <translation>ファイル名に NUL 文字は使えません。</translation>
    </message>
    <message>
        <location filename="../src/core/AuxFile.cpp" line="638"/>
        <source>The name must stay inside the group&apos;s folder.</source>
        <translation>名前はグループのフォルダの中になければなりません。</translation>
    </message>
    <message>
        <location filename="../src/core/AuxFile.cpp" line="643"/>
        <source>The name holds an empty folder name.</source>
        <translation>名前に空のフォルダ名が含まれています。</translation>
    </message>
</context>
<context>
    <name>AuxGui</name>
    <message>
        <location filename="../src/gui/common/AuxGui.cpp" line="88"/>
        <source>%1 crashed.</source>
        <translation>%1 が異常終了しました。</translation>
    </message>
    <message>
        <location filename="../src/gui/common/AuxGui.cpp" line="89"/>
        <source>%1 ended with code %2.</source>
        <translation>%1 はコード %2 で終了しました。</translation>
    </message>
    <message>
        <location filename="../src/gui/common/AuxGui.cpp" line="96"/>
        <source>Cannot start %1: %2</source>
        <translation>%1 を起動できません: %2</translation>
    </message>
</context>
<context>
    <name>DFVTableWidget</name>
    <message>
        <location filename="../src/gui/fileview/DFVTableWidget.cpp" line="19"/>
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DFVTableWidget.cpp" line="20"/>
        <source>Rename ...</source>
        <translation>改名 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DFVTableWidget.cpp" line="21"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DFVTableWidget.cpp" line="22"/>
        <source>ReNumber ...</source>
        <translation>連番 ...</translation>
    </message>
</context>
<context>
    <name>DlgDirEdit</name>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEdit.cpp" line="77"/>
        <location filename="../src/gui/dialogs/DlgDirEdit.cpp" line="97"/>
        <source>Attention</source>
        <translation>注意</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEdit.cpp" line="77"/>
        <source>No Selected Item</source>
        <translation>項目が選択されていません</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEdit.cpp" line="97"/>
        <source>Invalid Folder Name: &quot;%1&quot;</source>
        <translation>無効なフォルダ名です: &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>DlgDirEditBase</name>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEditBase.ui" line="6"/>
        <source>DlgDirEdit</source>
        <translation>フォルダ名編集</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEditBase.ui" line="12"/>
        <source>Tree</source>
        <translation>ツリー</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEditBase.ui" line="22"/>
        <source>Prev</source>
        <translation>前へ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEditBase.ui" line="28"/>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEditBase.ui" line="45"/>
        <source>└&gt;</source>
        <extracomment>dirA_pdname_st</extracomment>
        <translation>└&gt;</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEditBase.ui" line="52"/>
        <source>↓</source>
        <translation>↓</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEditBase.ui" line="59"/>
        <source>&lt;┘</source>
        <extracomment>dirA_pdname_ed</extracomment>
        <translation>&lt;┘</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEditBase.ui" line="88"/>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgDirEditBase.ui" line="116"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>DlgFileRenameDetailBase</name>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="6"/>
        <source>DlgFileRenameDetailBase</source>
        <translation>ファイル連番</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="8"/>
        <source>Prefix</source>
        <translation>接頭語</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="16"/>
        <source>Digit</source>
        <translation>桁数</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="19"/>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="22"/>
        <source>Sample</source>
        <translation>変換例</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="27"/>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="45"/>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="28"/>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="44"/>
        <source>Date</source>
        <translation>日時</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="33"/>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="40"/>
        <source>Sort</source>
        <translation>ソート</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="36"/>
        <source>Order</source>
        <translation>順番</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="37"/>
        <source>Asc</source>
        <translation>昇順</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="38"/>
        <source>Des</source>
        <translation>降順</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="41"/>
        <source>Type</source>
        <translation>種別</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="42"/>
        <source>Ascii</source>
        <translation>アルファベット順</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileRenameDetailBase.ui" line="43"/>
        <source>Num</source>
        <translation>数字</translation>
    </message>
</context>
<context>
    <name>DlgFileView2Base</name>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="6"/>
        <source>DlgFileView</source>
        <translation>ファイルビューア</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="21"/>
        <source>DirA :</source>
        <translation>フォルダ(ZIP)A :</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="58"/>
        <source>└&gt;</source>
        <comment>dirA_pdname_st</comment>
        <translation>└&gt;</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="64"/>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="180"/>
        <source>↓</source>
        <translation>↓</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="70"/>
        <source>&lt;┘</source>
        <comment>dirA_pdname_ed</comment>
        <translation>&lt;┘</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="92"/>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="208"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="104"/>
        <source>Delete A at Left click, Delete B at Right click</source>
        <translation>左クリックでＡ側を、右クリックでＢ側を削除します</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="105"/>
        <source>Del A,B</source>
        <translation>削除LR</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="117"/>
        <source>&gt;&gt;</source>
        <comment>moveDirA2B</comment>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="123"/>
        <source>&lt;&lt;</source>
        <comment>moveDirB2A</comment>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="138"/>
        <source>DirB :</source>
        <translation>フォルダ(ZIP)B :</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="174"/>
        <source>└&gt;</source>
        <comment>dirB_pdname_st</comment>
        <translation>└&gt;</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="186"/>
        <source>&lt;┘</source>
        <comment>dirB_pdname_ed</comment>
        <translation>&lt;┘</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="223"/>
        <source>CurDirA :</source>
        <translation>名称A :</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="240"/>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="310"/>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="253"/>
        <source>└&gt;</source>
        <translation>└&gt;</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="259"/>
        <source>&lt;┘</source>
        <translation>&lt;┘</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="268"/>
        <source>&lt;-&gt;</source>
        <translation>&lt;-&gt;</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="277"/>
        <source>┌&gt;</source>
        <translation>┌&gt;</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="283"/>
        <source>&lt;┐</source>
        <translation>&lt;┐</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="294"/>
        <source>CurDirB :</source>
        <translation>名称B :</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="326"/>
        <source>FileListA :</source>
        <translation>ファイルリストA :</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="335"/>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="382"/>
        <source>Name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="336"/>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="383"/>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="337"/>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="384"/>
        <source>Date</source>
        <translation>日時</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="352"/>
        <source>&gt;&gt;</source>
        <comment>moveFileA2B</comment>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="358"/>
        <source>&lt;&lt;</source>
        <comment>moveFileB2A</comment>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="373"/>
        <source>FileListB :</source>
        <translation>ファイルリストB :</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="405"/>
        <source>Edge Level Up</source>
        <translation>類似度レベルを１つ上げます</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="406"/>
        <source>LvUp</source>
        <translation>類似レベル+1</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="411"/>
        <source>Ignore</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="416"/>
        <source>Edge Level Down</source>
        <translation>類似度レベルを１つ下げます</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="417"/>
        <source>LvDown</source>
        <translation>類似レベル-1</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileView2Base.ui" line="425"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>DlgFileViewBin2</name>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewBin2.cpp" line="74"/>
        <source>Exist only left side</source>
        <translation>左側にだけあります</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewBin2.cpp" line="74"/>
        <source>Exist only right side</source>
        <translation>右側にだけあります</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewBin2.cpp" line="82"/>
        <source>Left : Right = %1 : %2</source>
        <translation>左 : 右 = %1 : %2</translation>
    </message>
</context>
<context>
    <name>DlgFileViewCore</name>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="144"/>
        <source>Thumb</source>
        <translation>サムネイル</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="144"/>
        <source>Name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="144"/>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="144"/>
        <source>Date</source>
        <translation>日時</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="144"/>
        <source>SimV</source>
        <translation>類似度</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="144"/>
        <source>Another</source>
        <translation>対応ファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="178"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="181"/>
        <source>full path</source>
        <translation>フルパス</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="179"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="182"/>
        <source>parent dir name</source>
        <translation>親のフォルダ名</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="180"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="183"/>
        <source>current dir name</source>
        <translation>カレントのフォルダ名・ファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="186"/>
        <source>insert parent dir-name at start</source>
        <comment>[!-&gt;], DirA</comment>
        <translation>親フォルダ名を先頭に挿入</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="187"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="192"/>
        <source>insert parent dir-name at start</source>
        <translation>親フォルダ名を先頭に挿入</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="188"/>
        <source>set parent dir-name</source>
        <comment>[V], DirA</comment>
        <translation>親フォルダ名を割当て</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="188"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="193"/>
        <source>set parent dir-name</source>
        <translation>親フォルダ名を割当て</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="189"/>
        <source>insert parent dir-name at end</source>
        <comment>[&lt;-!], DirA</comment>
        <translation>親フォルダ名を末尾に追加</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="190"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="194"/>
        <source>insert parent dir-name at end</source>
        <translation>親フォルダ名を末尾に追加</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="191"/>
        <source>delete dir</source>
        <comment>[Delete], DirA</comment>
        <translation>フォルダ・ファイルの削除</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="191"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="195"/>
        <source>delete dir</source>
        <translation>フォルダ・ファイルの削除</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="196"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="197"/>
        <source>move dir other folder</source>
        <translation>相手のディレクトリに移動</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="198"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="199"/>
        <source>rename dir-name</source>
        <translation>改名</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="200"/>
        <source>insert DirA name at start (A2B)</source>
        <translation>もう片方(A)の名称を先頭に挿入します</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="201"/>
        <source>insert DirA name at end (A2B)</source>
        <translation>もう片方(A)の名称を末尾に挿入します</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="202"/>
        <source>swap dir-name</source>
        <translation>名称の交換</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="203"/>
        <source>insert DirB name at start (B2A)</source>
        <translation>もう片方(B)の名称を先頭に挿入します</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="204"/>
        <source>insert DirB name at end (B2A)</source>
        <translation>もう片方(B)の名称を末尾に挿入します</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="205"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="206"/>
        <source>move file other folder</source>
        <translation>相手のフォルダにファイルを移動</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="212"/>
        <source>File Info Detail</source>
        <translation>ファイル情報 詳細</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="216"/>
        <source>View Thumbnail</source>
        <translation>サムネイル表示</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="219"/>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="550"/>
        <source>Thumbnail Size</source>
        <translation>サムネイル サイズ</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="234"/>
        <source>Custom Size ...</source>
        <translation>カスタムサイズ ...</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="235"/>
        <source>Set Custom Size</source>
        <translation>サイズを指定します</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="240"/>
        <source>DlgImageViewer</source>
        <translation>画像ビューア</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="243"/>
        <source>Double Click View</source>
        <translation>ダブルクリック表示</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="246"/>
        <source>Same Index</source>
        <translation>同 インデックス</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="247"/>
        <source>Pair Index</source>
        <translation>ペア インデックス</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="248"/>
        <source>Free</source>
        <translation>フリー</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCore.cpp" line="550"/>
        <source>val=</source>
        <translation>値=</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="106"/>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="120"/>
        <source>Not sequence number</source>
        <translation>連番ではありません</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="110"/>
        <source>Sequence number start 0</source>
        <translation>連番が 0 から始まります</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="112"/>
        <source>Sequence number start %1</source>
        <translation>連番が %1 から始まります</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="125"/>
        <source>Not incr number from before line</source>
        <translation>前の行から番号が続いていません</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="194"/>
        <source>FileListA : %1 file(s)</source>
        <translation>ファイルリストA : %1 ファイル</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="195"/>
        <source>FileListB : %1 file(s)</source>
        <translation>ファイルリストB : %1 ファイル</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="198"/>
        <source>FileListA : %1 file(s), %2 byte</source>
        <translation>ファイルリストA : %1 ファイル, %2 バイト</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="200"/>
        <source>FileListB : %1 file(s), %2 byte</source>
        <translation>ファイルリストB : %1 ファイル, %2 バイト</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="277"/>
        <source>FileListA :</source>
        <translation>ファイルリストA :</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreFill.cpp" line="278"/>
        <source>FileListB :</source>
        <translation>ファイルリストB :</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreOps.cpp" line="391"/>
        <source>Rename</source>
        <translation>改名</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreOps.cpp" line="392"/>
        <location filename="../src/gui/fileview/DlgFileViewCoreOps.cpp" line="400"/>
        <source>FileName=</source>
        <translation>ファイル名=</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreOps.cpp" line="409"/>
        <source>Rename(overlap)</source>
        <translation>改名(重複)</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreOps.cpp" line="113"/>
        <location filename="../src/gui/fileview/DlgFileViewCoreOps.cpp" line="403"/>
        <source>Rename(invalid name)</source>
        <translation>改名(無効な名前)</translation>
    </message>
    <message>
        <location filename="../src/gui/fileview/DlgFileViewCoreOps.cpp" line="387"/>
        <source>The file stays in its folder &quot;%1&quot;.</source>
        <translation>ファイルはフォルダ &quot;%1&quot; の中に残ります。</translation>
    </message>
</context>
<context>
    <name>DlgGroupSelect</name>
    <message>
        <location filename="../src/gui/dialogs/DlgGroupSelect.cpp" line="35"/>
        <source>(NULL)</source>
        <translation>(なし)</translation>
    </message>
</context>
<context>
    <name>DlgGroupSelectBase</name>
    <message>
        <location filename="../src/gui/dialogs/DlgGroupSelectBase.ui" line="14"/>
        <source>Dialog</source>
        <translation>グループ選択</translation>
    </message>
</context>
<context>
    <name>DlgImageList</name>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="50"/>
        <source>10%</source>
        <translation>10%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="50"/>
        <source>25%</source>
        <translation>25%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="51"/>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="51"/>
        <source>75%</source>
        <translation>75%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="52"/>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="52"/>
        <source>125%</source>
        <translation>125%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="53"/>
        <source>150%</source>
        <translation>150%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="53"/>
        <source>200%</source>
        <translation>200%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="54"/>
        <source>400%</source>
        <translation>400%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="54"/>
        <source>800%</source>
        <translation>800%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="55"/>
        <source>1600%</source>
        <translation>1600%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="55"/>
        <source>2400%</source>
        <translation>2400%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="56"/>
        <source>3200%</source>
        <translation>3200%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="56"/>
        <source>6400%</source>
        <translation>6400%</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="57"/>
        <source>withinW</source>
        <translation>幅に合わせる</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="57"/>
        <source>withinH</source>
        <translation>高さに合わせる</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="58"/>
        <source>withinWxH</source>
        <translation>全体を表示</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="60"/>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="60"/>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="61"/>
        <source>Page</source>
        <translation>ページ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="61"/>
        <source>Move-R</source>
        <translation>移動(逆)</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="62"/>
        <source>Zoom-R</source>
        <translation>ズーム(逆)</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="62"/>
        <source>Page-R</source>
        <translation>ページ(逆)</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="63"/>
        <source>text only</source>
        <translation>テキストのみ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="64"/>
        <source>icon only</source>
        <translation>アイコンのみ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="65"/>
        <source>icon &amp; text</source>
        <translation>アイコンとテキスト</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="190"/>
        <source>View Button Frame</source>
        <translation>ボタン枠を表示</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="191"/>
        <source>ON/OFF Button Frame</source>
        <translation>ボタン枠の表示を切り替えます</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="197"/>
        <source>ListType ...</source>
        <translation>リストの種類 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="199"/>
        <source>filename only</source>
        <translation>ファイル名のみ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="199"/>
        <source>file image only</source>
        <translation>画像のみ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="199"/>
        <source>filename and file image</source>
        <translation>ファイル名と画像</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="204"/>
        <source>IconSize ...</source>
        <translation>アイコンサイズ ...</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="208"/>
        <source>File ...</source>
        <translation>ファイル ...</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="211"/>
        <source>Start</source>
        <translation>先頭</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="211"/>
        <source>Prev</source>
        <translation>前へ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="211"/>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="211"/>
        <source>End</source>
        <translation>末尾</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="211"/>
        <source>Sort Ascii</source>
        <translation>アルファベット順に並べ替え</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="211"/>
        <source>Sort Number</source>
        <translation>数字順に並べ替え</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="212"/>
        <source>Start Page</source>
        <translation>先頭のページ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="213"/>
        <source>Prave Page</source>
        <translation>前のページ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="214"/>
        <source>Next Page</source>
        <translation>次のページ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="215"/>
        <source>End Page</source>
        <translation>最後のページ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="216"/>
        <source>Sort FileName with ASCII</source>
        <translation>ファイル名をアルファベット順に並べ替えます</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="217"/>
        <source>Sort FileName with NUMBER</source>
        <translation>ファイル名を数字順に並べ替えます</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="231"/>
        <source>Zoom ...</source>
        <translation>ズーム ...</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="236"/>
        <source>Rotate ...</source>
        <translation>回転 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="243"/>
        <source>Mouse Click Act ...</source>
        <translation>マウスクリックの動作 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="245"/>
        <source>Mouse Wheel Act ...</source>
        <translation>マウスホイールの動作 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="247"/>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="1016"/>
        <source>Mouse Wheel Sensitive</source>
        <translation>マウスホイールの感度</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="248"/>
        <source>Set Mouse Wheel Sensitive</source>
        <translation>マウスホイールの感度を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageList.cpp" line="1016"/>
        <source>Rate=</source>
        <translation>倍率=</translation>
    </message>
</context>
<context>
    <name>DlgImageListBase</name>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="6"/>
        <source>DlgImageList</source>
        <translation>画像リスト</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="21"/>
        <source>Set List View Mode</source>
        <translation>リストの表示方法を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="26"/>
        <source>Set Icon Size</source>
        <translation>アイコンサイズを設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="38"/>
        <source>Jump Start</source>
        <translation>先頭へ移動します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="39"/>
        <source>| &lt;-</source>
        <translation>| &lt;-</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="44"/>
        <source>Prev</source>
        <translation>前へ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="45"/>
        <source>&lt;-</source>
        <translation>&lt;-</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="50"/>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="51"/>
        <source>-&gt;</source>
        <translation>-&gt;</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="56"/>
        <source>Jump End</source>
        <translation>末尾へ移動します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="57"/>
        <source>-&gt; |</source>
        <translation>-&gt; |</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="69"/>
        <source>Set Zoom Rate</source>
        <translation>ズーム倍率を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="74"/>
        <source>Set Rot Angle</source>
        <translation>回転角度を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="86"/>
        <source>Set Mouse Click Action</source>
        <translation>マウスクリックの動作を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageListBase.ui" line="91"/>
        <source>Set Mouse Wheel Action</source>
        <translation>マウスホイールの動作を設定します</translation>
    </message>
</context>
<context>
    <name>DlgImageViewer</name>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="162"/>
        <source>Context Menu</source>
        <translation>コンテキストメニュー</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="163"/>
        <source>Redraw</source>
        <translation>再描画</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="184"/>
        <source>Zoom Mode</source>
        <translation>ズームモード</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="185"/>
        <source>Normal</source>
        <translation>通常</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="185"/>
        <source>Fit Window Size</source>
        <translation>ウィンドウに合わせる</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="185"/>
        <source>Fit ImageA Size</source>
        <translation>画像Aに合わせる</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="185"/>
        <source>Fit ImageB Size</source>
        <translation>画像Bに合わせる</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="188"/>
        <source>x1/8</source>
        <translation>x1/8</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="188"/>
        <source>x1/4</source>
        <translation>x1/4</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="188"/>
        <source>x1/2</source>
        <translation>x1/2</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="188"/>
        <source>x1</source>
        <translation>x1</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="188"/>
        <source>x2</source>
        <translation>x2</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="188"/>
        <source>x4</source>
        <translation>x4</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="188"/>
        <source>x8</source>
        <translation>x8</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="191"/>
        <source>Rotate 0</source>
        <translation>回転 0°</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="191"/>
        <source>Rotate 90</source>
        <translation>回転 90°</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="191"/>
        <source>Rotate 180</source>
        <translation>回転 180°</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="191"/>
        <source>Rotate 270</source>
        <translation>回転 270°</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="192"/>
        <source>ImageA</source>
        <translation>画像A</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="195"/>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="204"/>
        <source>Mirror LR</source>
        <translation>左右反転</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="196"/>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="205"/>
        <source>Mirror UD</source>
        <translation>上下反転</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="198"/>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="207"/>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="201"/>
        <source>ImageB</source>
        <translation>画像B</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="211"/>
        <source>CompImage</source>
        <translation>比較画像</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="214"/>
        <source>Diff Mode</source>
        <translation>差分モード</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="216"/>
        <source>Xor</source>
        <translation>Xor</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="216"/>
        <source>Xor x2</source>
        <translation>Xor x2</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="216"/>
        <source>Xor x4</source>
        <translation>Xor x4</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="216"/>
        <source>Xor x8</source>
        <translation>Xor x8</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="219"/>
        <source>Delete File</source>
        <translation>ファイル削除</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="223"/>
        <source>File Info</source>
        <translation>ファイル情報</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="224"/>
        <source>Command Buttons</source>
        <translation>コマンドボタン</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="502"/>
        <source>Invalid Action</source>
        <translation>無効な操作</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewer.cpp" line="502"/>
        <source>Please Select Menu on ImageA or ImageB.</source>
        <translation>画像Aまたは画像Bの上でメニューを選んでください。</translation>
    </message>
</context>
<context>
    <name>DlgImageViewerBase</name>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="6"/>
        <source>DlgImageView</source>
        <translation>画像ビューア</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="30"/>
        <source>Del A,B</source>
        <translation>削除LR</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="148"/>
        <source>ImageA</source>
        <translation>画像A</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="153"/>
        <source>ImageB</source>
        <translation>画像B</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="158"/>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="169"/>
        <source>Name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="180"/>
        <source>Date</source>
        <translation>日時</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="191"/>
        <source>FileSize</source>
        <translation>ファイルサイズ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="202"/>
        <source>ImageSize</source>
        <translation>画像サイズ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="224"/>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="259"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="225"/>
        <source>Delete Left Image</source>
        <translation>左の画像を削除します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="236"/>
        <source>LvUp</source>
        <translation>類似レベル+1</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="237"/>
        <source>Edge Level Up</source>
        <translation>類似度レベルを１つ上げます</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="242"/>
        <source>Ignore</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="247"/>
        <source>LvDown</source>
        <translation>類似レベル-1</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="248"/>
        <source>Edge Level Down</source>
        <translation>類似度レベルを１つ下げます</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgImageViewerBase.ui" line="260"/>
        <source>Delete Right Image</source>
        <translation>右の画像を削除します</translation>
    </message>
</context>
<context>
    <name>DlgQuery</name>
    <message>
        <location filename="../src/gui/dialogs/DlgQuery.cpp" line="88"/>
        <source>Thumb</source>
        <translation>サムネイル</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQuery.cpp" line="88"/>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQuery.cpp" line="88"/>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQuery.cpp" line="297"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQuery.cpp" line="297"/>
        <source>No selected table row/cell</source>
        <translation>表の行またはセルが選択されていません</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQuery.cpp" line="317"/>
        <source>Select Query File</source>
        <translation>クエリファイルの選択</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQuery.cpp" line="318"/>
        <source>Images (*.jpg *.jpeg *.png *.gif *.bmp);;All (*)</source>
        <translation>画像 (*.jpg *.jpeg *.png *.gif *.bmp);;すべて (*)</translation>
    </message>
</context>
<context>
    <name>DlgQueryBase</name>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="14"/>
        <source>DlgQuery</source>
        <translation>クエリ検索</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="24"/>
        <source>Thumbnail</source>
        <translation>サムネイル</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="32"/>
        <source>Thumb</source>
        <translation>サムネイル</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="37"/>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="42"/>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="54"/>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="74"/>
        <source>Remove Seleted Item</source>
        <translation>選択した項目を削除します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="77"/>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="84"/>
        <source>Remove All Item</source>
        <translation>すべての項目を削除します</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="87"/>
        <source>All Remove</source>
        <translation>すべて削除</translation>
    </message>
    <message>
        <location filename="../src/gui/dialogs/DlgQueryBase.ui" line="113"/>
        <source>Search</source>
        <translation>検索</translation>
    </message>
</context>
<context>
    <name>FrmBinFileResultBase</name>
    <message>
        <location filename="../src/core/AuxConst.cpp" line="25"/>
        <location filename="../src/gui/frames/FrmBinFileResultBase.cpp" line="56"/>
        <source>same feature, same fname</source>
        <translation>同じ特徴量、同じファイル名</translation>
    </message>
    <message>
        <location filename="../src/core/AuxConst.cpp" line="27"/>
        <location filename="../src/gui/frames/FrmBinFileResultBase.cpp" line="57"/>
        <source>same feature, diff fname</source>
        <translation>同じ特徴量、異なるファイル名</translation>
    </message>
    <message>
        <location filename="../src/core/AuxConst.cpp" line="28"/>
        <location filename="../src/gui/frames/FrmBinFileResultBase.cpp" line="58"/>
        <source>diff feature</source>
        <translation>異なる特徴量</translation>
    </message>
</context>
<context>
    <name>FrmBinGroupResultBase</name>
    <message>
        <location filename="../src/core/AuxConst.cpp" line="11"/>
        <location filename="../src/gui/frames/FrmBinGroupResultBase.cpp" line="37"/>
        <source>same md5, same fname, same dname</source>
        <translation>同じMD5、同じファイル名、同じフォルダ名</translation>
    </message>
    <message>
        <location filename="../src/core/AuxConst.cpp" line="13"/>
        <location filename="../src/gui/frames/FrmBinGroupResultBase.cpp" line="39"/>
        <source>same md5, same fname, diff dname</source>
        <translation>同じMD5、同じファイル名、異なるフォルダ名</translation>
    </message>
    <message>
        <location filename="../src/core/AuxConst.cpp" line="14"/>
        <location filename="../src/gui/frames/FrmBinGroupResultBase.cpp" line="40"/>
        <source>same md5, diff fname</source>
        <translation>同じMD5、異なるファイル名</translation>
    </message>
    <message>
        <location filename="../src/core/AuxConst.cpp" line="15"/>
        <location filename="../src/gui/frames/FrmBinGroupResultBase.cpp" line="41"/>
        <source>other include another</source>
        <translation>一方が他方を含む</translation>
    </message>
    <message>
        <location filename="../src/core/AuxConst.cpp" line="16"/>
        <location filename="../src/gui/frames/FrmBinGroupResultBase.cpp" line="42"/>
        <source>same part file</source>
        <translation>一部のファイルが同じ</translation>
    </message>
</context>
<context>
    <name>FrmDirCategoryBase</name>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="371"/>
        <source>Cannot open the category file:
%1

%2
Open it in an editor of your own.</source>
        <translation>分類ファイルを開けません:
%1

%2
お使いのエディタで開いてください。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="6"/>
        <source>FrmDirCategory</source>
        <translation>フォルダ分類</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="18"/>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="38"/>
        <source>use category file, or not</source>
        <translation>分類ファイルを使うかどうか</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="39"/>
        <source>CategoryFile :</source>
        <translation>分類ファイル :</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="47"/>
        <source>set category file from file dialog</source>
        <translation>ファイルダイアログで分類ファイルを指定します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="48"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="63"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="78"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="53"/>
        <source>TargetDir(From) : </source>
        <translation>対象フォルダ(移動元) : </translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="62"/>
        <source>set target path from directory dialog</source>
        <translation>フォルダダイアログで対象パスを指定します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="68"/>
        <source>MoveTo : </source>
        <translation>移動先 : </translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="77"/>
        <source>set move to path from directory dialog</source>
        <translation>フォルダダイアログで移動先パスを指定します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="83"/>
        <source>categorize folder in target dir, remake tree</source>
        <translation>対象フォルダ内のフォルダを分類し、ツリーを作り直します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="84"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="105"/>
        <source>Categorize</source>
        <translation>分類</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="96"/>
        <source>move dir, according to To-path in tree</source>
        <translation>ツリーの移動先パスに従ってフォルダを移動します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="97"/>
        <source>MoveDir</source>
        <translation>フォルダ移動</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="116"/>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="117"/>
        <source>Group</source>
        <translation>グループ</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.ui" line="118"/>
        <source>To</source>
        <translation>移動先</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="90"/>
        <source>PreView</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="90"/>
        <source>PerView Image files</source>
        <translation>画像ファイルをプレビューします</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="91"/>
        <source>Edit Name</source>
        <translation>名前の編集</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="91"/>
        <source>Edit Folder Name at current cell of Name column</source>
        <translation>名前列の現在のセルのフォルダ名を編集します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="92"/>
        <source>Change Group</source>
        <translation>グループの変更</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="92"/>
        <source>Change group at current cell of Group column</source>
        <translation>グループ列の現在のセルのグループを変更します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="93"/>
        <source>Edit To</source>
        <translation>移動先の編集</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="93"/>
        <source>Edit to-path at current cell of To column</source>
        <translation>移動先列の現在のセルの移動先パスを編集します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="94"/>
        <source>DoubleClick Act Mode</source>
        <translation>ダブルクリックの動作</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="97"/>
        <source>DlgDirEdit</source>
        <translation>フォルダ名編集</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="98"/>
        <source>DlgImageList</source>
        <translation>画像リスト</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="105"/>
        <source>Categorize folder in target, and remake tree</source>
        <translation>対象内のフォルダを分類し、ツリーを作り直します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="106"/>
        <source>Load Category File</source>
        <translation>分類ファイルの読み込み</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="106"/>
        <source>Load Category File, and re-categorize</source>
        <translation>分類ファイルを読み込み、分類し直します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="107"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="370"/>
        <source>Edit Category File</source>
        <translation>分類ファイルの編集</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="107"/>
        <source>Open category file in the desktop&apos;s editor</source>
        <translation>分類ファイルをテキストエディタで開きます</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="108"/>
        <source>Set Target</source>
        <translation>対象の設定</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="108"/>
        <source>Set target path, and recategorize</source>
        <translation>対象パスを設定し、分類し直します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="109"/>
        <source>Add Target</source>
        <translation>対象の追加</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="109"/>
        <source>Add target path, and recategorize</source>
        <translation>対象パスを追加し、分類し直します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="110"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="417"/>
        <source>Set TO Dir</source>
        <translation>移動先フォルダの設定</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="110"/>
        <source>Set TO path from directory dialog</source>
        <translation>フォルダダイアログで移動先パスを設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="112"/>
        <source>Tree Sort</source>
        <translation>ツリーの並べ替え</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="113"/>
        <source>Set enable/disable tree column</source>
        <translation>ツリー列の並べ替えの有効・無効を切り替えます</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="118"/>
        <source>Init</source>
        <translation>初期化</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="118"/>
        <source>Data Initiarize</source>
        <translation>データを初期化します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="119"/>
        <source>Delete Empty Dir</source>
        <translation>空フォルダの削除</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="119"/>
        <source>Delete empty folder in target dir</source>
        <translation>対象フォルダ内の空フォルダを削除します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="121"/>
        <source>Exe Move</source>
        <translation>移動の実行</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="121"/>
        <source>Exe to Move Dir</source>
        <translation>フォルダの移動を実行します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="194"/>
        <source>Category:%1, TargetDir:%2, MoveDir:%3</source>
        <translation>分類:%1, 対象フォルダ:%2, 移動先:%3</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="196"/>
        <source>TargetDir:%1, MoveDir:%2</source>
        <translation>対象フォルダ:%1, 移動先:%2</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="291"/>
        <source>line %1: group &quot;%2&quot;</source>
        <translation>%1 行目: グループ &quot;%2&quot;</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="264"/>
        <source>Category file %1 not read: %2</source>
        <translation>分類ファイル %1 を読み込めません: %2</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="298"/>
        <source>Category file refused: a group name must be one folder name (not empty, &quot;.&quot; or &quot;..&quot;, without &quot;/&quot;, &quot;\&quot; or &quot;:&quot;).
</source>
        <translation>分類ファイルを読み込めません: グループ名は一つのフォルダ名でなければなりません(空、&quot;.&quot;、&quot;..&quot; は不可、&quot;/&quot;、&quot;\&quot;、&quot;:&quot; は使えません)。
</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="321"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="328"/>
        <source>Category File</source>
        <translation>分類ファイル</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="321"/>
        <source>CategoryFile (*.ctg);;All (*)</source>
        <translation>分類ファイル (*.ctg);;すべて (*)</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="331"/>
        <source>Failed Make Dir</source>
        <translation>フォルダの作成に失敗</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="331"/>
        <source>Failed Make Dir which target dir move to it.</source>
        <translation>移動先のフォルダを作成できませんでした。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="333"/>
        <source>Exe context menu,  &quot;Change To BaseDir&quot;</source>
        <translation>コンテキストメニューの &quot;Change To BaseDir&quot; を実行してください</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="348"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1247"/>
        <source> ... and more</source>
        <translation> ... ほか</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="350"/>
        <source>Failed Make SubDir</source>
        <translation>サブフォルダの作成に失敗</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="350"/>
        <source>Failed Make Dir,
</source>
        <translation>フォルダを作成できませんでした,
</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="391"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="398"/>
        <source>Select Target Dir</source>
        <translation>対象フォルダの選択</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="570"/>
        <source>No destination folder: set MoveTo or the targets first.</source>
        <translation>移動先フォルダがありません。先に移動先か対象を設定してください。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="562"/>
        <source>No MoveTo folder: choose the folder to move into first (the &quot;...&quot; button of &quot;MoveTo :&quot;, or &quot;Set TO Dir&quot; in the right-click menu).</source>
        <translation>移動先 (MoveTo) のフォルダがありません: 先に移動先のフォルダを選んでください (「MoveTo :」の「...」ボタンか、右クリックのメニューの「Set TO Dir」)。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1339"/>
        <source>No target folder: add a target folder first.</source>
        <translation>対象フォルダがありません。先に対象フォルダを追加してください。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="572"/>
        <source>The destination folder &quot;%1&quot; is not an absolute path.</source>
        <translation>移動先フォルダ &quot;%1&quot; は絶対パスではありません。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="574"/>
        <source>The destination folder may not be the root folder.</source>
        <translation>ルートフォルダは移動先にできません。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="576"/>
        <source>The destination folder &quot;%1&quot; does not exist.</source>
        <translation>移動先フォルダ &quot;%1&quot; は存在しません。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="584"/>
        <source>ReFolder</source>
        <translation>フォルダ整理</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="663"/>
        <source>1/3; Search Dir...</source>
        <translation>1/3; フォルダ検索中...</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="718"/>
        <source>1/3; Search Dir End</source>
        <translation>1/3; フォルダ検索終了</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="742"/>
        <source>2/3; Categorize...</source>
        <translation>2/3; 分類中...</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="774"/>
        <source>2/3; Categorize End</source>
        <translation>2/3; 分類終了</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="797"/>
        <source>3/3; View...</source>
        <translation>3/3; 表示中...</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="830"/>
        <source>3/3; View End</source>
        <translation>3/3; 表示終了</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="968"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="974"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1002"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1032"/>
        <source>Rename Dir</source>
        <translation>フォルダ名の変更</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="968"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1136"/>
        <source>NewName=</source>
        <translation>新しい名前=</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="974"/>
        <source>&quot;%1&quot; is not a folder name.</source>
        <translation>&quot;%1&quot; はフォルダ名として使えません。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1002"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1032"/>
        <source>Failed to rename &quot;%1&quot;.</source>
        <translation>&quot;%1&quot; の名前を変更できませんでした。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1130"/>
        <source>Re-Select</source>
        <translation>再選択</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1130"/>
        <source>please select term cell</source>
        <translation>対象のセルを選択してください</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1136"/>
        <source>Rename ToPath</source>
        <translation>移動先パスの変更</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1150"/>
        <source>The to-path &quot;%1&quot; does not lie below &quot;%2&quot;, or lies inside the folder itself.</source>
        <translation>移動先パス &quot;%1&quot; が &quot;%2&quot; の下にないか、フォルダ自身の中にあります。</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1193"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1248"/>
        <source>Move Dir</source>
        <translation>フォルダ移動</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1193"/>
        <source>Move Dir, OK ?</source>
        <translation>フォルダを移動します。よろしいですか？</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1194"/>
        <source>%1 folder(s) move below %2</source>
        <translation>%1 個のフォルダを %2 の下へ移動します</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1214"/>
        <source>Move Dir...</source>
        <translation>フォルダ移動中...</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1243"/>
        <source>Move Dir End</source>
        <translation>フォルダ移動終了</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1249"/>
        <source>Failed to move %1 folder(s); they stay ticked in the tree:
</source>
        <translation>%1 個のフォルダを移動できませんでした。ツリーでチェックされたままです:
</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1309"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1358"/>
        <source>Del Dir...</source>
        <translation>フォルダ削除中...</translation>
    </message>
    <message>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1329"/>
        <location filename="../src/gui/categorizer/FrmDirCategoryBase.cpp" line="1369"/>
        <source>Del Dir End</source>
        <translation>フォルダ削除終了</translation>
    </message>
</context>
<context>
    <name>FrmFileResult</name>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="98"/>
        <source>1 picture would lose its last copy. Delete all the same?</source>
        <translation>1 枚の画像が最後のコピーを失います。それでも削除しますか?</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="99"/>
        <source>%1 pictures would lose their last copy. Delete all the same?</source>
        <translation>%1 枚の画像が最後のコピーを失います。それでも削除しますか?</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResult.cpp" line="7"/>
        <source>DlgImageViewer</source>
        <translation>画像ビューア</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="129"/>
        <source>Rename</source>
        <translation>改名</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="130"/>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="141"/>
        <source>NewName=</source>
        <translation>新しい名前=</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="144"/>
        <source>Rename(invalid name)</source>
        <translation>改名(無効な名前)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="153"/>
        <source>Rename(overlap)</source>
        <translation>改名(重複)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="232"/>
        <source>Moving the files into the dust box...</source>
        <translation>ファイルをごみ箱に移動しています...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="279"/>
        <source>Undo failed: %1 is no longer in the dust box</source>
        <translation>元に戻せません: %1 はもうごみ箱にありません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="312"/>
        <source>Moving the files back from the dust box...</source>
        <translation>ファイルをごみ箱から戻しています...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="328"/>
        <source>Undo failed: %1 could not be moved back from the dust box</source>
        <translation>元に戻せません: %1 をごみ箱から戻せません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="353"/>
        <source>Undo failed: %1 could not be added again</source>
        <translation>元に戻せません: %1 をもう一度追加できません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="348"/>
        <source>Undo failed: %1 could not be read and gives no node</source>
        <translation>元に戻せません: %1 を読み込めず、ノードになりません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmFileResultEdits.cpp" line="418"/>
        <source>Rename failed: %1 could not be renamed to %2</source>
        <translation>改名に失敗しました: %1 を %2 に改名できません</translation>
    </message>
</context>
<context>
    <name>FrmGroupResult</name>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="163"/>
        <source>1 picture would lose its last copy. Delete all the same?</source>
        <translation>1 枚の画像が最後のコピーを失います。それでも削除しますか?</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="164"/>
        <source>%1 pictures would lose their last copy. Delete all the same?</source>
        <translation>%1 枚の画像が最後のコピーを失います。それでも削除しますか?</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="168"/>
        <source>1 file that is not a picture would lose its last copy. Delete all the same?</source>
        <translation>画像ではないファイル 1 個が最後のコピーを失います。それでも削除しますか?</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="169"/>
        <source>%1 files that are not pictures would lose their last copy. Delete all the same?</source>
        <translation>画像ではないファイル %1 個が最後のコピーを失います。それでも削除しますか?</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="171"/>
        <source>1 picture</source>
        <translation>1 枚の画像</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="171"/>
        <source>%1 pictures</source>
        <translation>%1 枚の画像</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="172"/>
        <source>1 other file that is not a picture</source>
        <translation>画像ではない他のファイル 1 個</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="173"/>
        <source>%1 other files that are not pictures</source>
        <translation>画像ではない他のファイル %1 個</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="174"/>
        <source>%1 and %2 would lose their last copy. Delete all the same?</source>
        <translation>%1と%2が最後のコピーを失います。それでも削除しますか?</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResult.cpp" line="27"/>
        <source>Zip ...</source>
        <translation>ZIP圧縮/展開 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResult.cpp" line="27"/>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="111"/>
        <source>Zip/UnZip</source>
        <translation>ZIP圧縮/展開</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResult.cpp" line="34"/>
        <source>DlgFileView</source>
        <translation>ファイルビューア</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResult.cpp" line="59"/>
        <source>N:%1 / E:%2 / V:%3</source>
        <translation>N:%1 / E:%2 / V:%3</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResult.cpp" line="177"/>
        <source>stopped after %1 of %2 groups</source>
        <translation>%2 グループ中 %1 グループで停止しました</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="94"/>
        <source>Rename</source>
        <translation>改名</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="95"/>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="106"/>
        <source>NewName=</source>
        <translation>新しい名前=</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="124"/>
        <source>Rename(overlap)</source>
        <translation>改名(重複)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="75"/>
        <source>busy: nodes can be changed once the search has ended</source>
        <translation>処理中: ノードは検索の終了後に変更できます</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="129"/>
        <source>cannot move back from the dust box: %1</source>
        <translation>ごみ箱から戻せません: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="240"/>
        <source>Undo failed: %1 holds no images and gives no group</source>
        <translation>元に戻せません: %1 には画像がなく、グループになりません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="212"/>
        <source>cannot rebuild the query node of %1</source>
        <translation>%1 のクエリノードを作り直せません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="147"/>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="527"/>
        <source>cannot move into the dust box: %1</source>
        <translation>ごみ箱に移動できません: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="307"/>
        <source>Moving the groups into the dust box...</source>
        <translation>グループをごみ箱に移動しています...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="386"/>
        <source>Moving the groups back from the dust box...</source>
        <translation>グループをごみ箱から戻しています...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="430"/>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="670"/>
        <source>cannot rename %1</source>
        <translation>%1 を改名できません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="499"/>
        <source>cannot swap the names of %1 and %2</source>
        <translation>%1 と %2 の名前を交換できません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="572"/>
        <source>cannot rename the files of %1</source>
        <translation>%1 のファイルを改名できません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="609"/>
        <source>cannot move the files of %1</source>
        <translation>%1 のファイルを移動できません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultUndo.cpp" line="620"/>
        <source>cannot move some files of %1: %2</source>
        <translation>%1 の一部のファイルを移動できません: %2</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="100"/>
        <source>zip confirm</source>
        <translation>ZIP圧縮の確認</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="100"/>
        <source>from dir to zip, OK?</source>
        <translation>フォルダをZIPにします。よろしいですか？</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="101"/>
        <source>unzip confirm</source>
        <translation>ZIP展開の確認</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="101"/>
        <source>from zip to dir, OK?</source>
        <translation>ZIPをフォルダにします。よろしいですか？</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="111"/>
        <source>Failed, the original is kept:
%1</source>
        <translation>失敗しました。元のままです:
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="52"/>
        <source>cannot be read whole: %1</source>
        <translation>全体を読み取れません: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="54"/>
        <source>holds a name that is not valid text: %1</source>
        <translation>文字として読めない名前があります: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="56"/>
        <source>holds a link, which an archive cannot keep: %1</source>
        <translation>ZIPに保存できないリンクがあります: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="58"/>
        <source>holds a fifo, socket or device: %1</source>
        <translation>FIFO・ソケット・デバイスがあります: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="60"/>
        <source>holds a file over 4 GiB: %1</source>
        <translation>4 GiBを超えるファイルがあります: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="62"/>
        <source>the archive could not be written whole</source>
        <translation>ZIPを完全には書き込めませんでした</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="64"/>
        <source>changed while it was packed: %1</source>
        <translation>圧縮中に変更されました: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="66"/>
        <source>holds a name with a control character: %1</source>
        <translation>制御文字を含む名前があります: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="68"/>
        <source>holds more than may be unpacked there (the size limit or the free space)</source>
        <translation>そこに展開できる量を超えています (サイズの上限または空き容量)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultZip.cpp" line="70"/>
        <source>holds an entry that would leave its folder: %1</source>
        <translation>フォルダの外に出る項目があります: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultFileView.cpp" line="156"/>
        <source>Reading every picture of the two groups...</source>
        <translation>二つのグループのすべての画像を読んでいます...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultFileView.cpp" line="157"/>
        <source>FileView</source>
        <translation>ファイルビュー</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultFileView.cpp" line="164"/>
        <source>File view stopped: nothing was opened</source>
        <translation>ファイルビューを停止しました: 何も開いていません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultFileView.cpp" line="466"/>
        <location filename="../src/gui/frames/FrmGroupResultNodes.cpp" line="110"/>
        <source>Rename(invalid name)</source>
        <translation>改名(無効な名前)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmGroupResultFileView.cpp" line="467"/>
        <source>&quot;%1&quot; is not a name inside the group&apos;s folder; nothing was changed.</source>
        <translation>「%1」はグループのフォルダ内の名前ではありません。何も変更していません。</translation>
    </message>
</context>
<context>
    <name>FrmResult</name>
    <message>
        <location filename="../src/gui/frames/FrmResultLastCopy.cpp" line="151"/>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="48"/>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="124"/>
        <source>ThumbQ</source>
        <translation>サムネイルQ</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="109"/>
        <source>Undo failed: the folder %1 cannot be made again, so %2 is not moved back</source>
        <translation>元に戻せません: フォルダ %1 を作り直せないため、%2 を戻しません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="98"/>
        <source>Select a row first</source>
        <translation>先に行を選択してください</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="124"/>
        <source>ThumbA</source>
        <translation>サムネイルA</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="125"/>
        <source>Query</source>
        <translation>クエリ</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="125"/>
        <source>FileA</source>
        <translation>ファイルA</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="126"/>
        <source>Lv (FileQ)</source>
        <translation>Lv (ファイルQ)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="126"/>
        <source>Lv (FileA)</source>
        <translation>Lv (ファイルA)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="127"/>
        <source>ThumbB</source>
        <translation>サムネイルB</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="128"/>
        <source>FileB</source>
        <translation>ファイルB</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="129"/>
        <source>Lv (FileB)</source>
        <translation>Lv (ファイルB)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="130"/>
        <source>Sim</source>
        <translation>類似度</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="131"/>
        <source>Lv (Sim)</source>
        <translation>Lv (類似度)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="149"/>
        <source>Property</source>
        <translation>プロパティ</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="150"/>
        <source>Property of node,edge</source>
        <translation>ノード・エッジのプロパティ</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="156"/>
        <source>Node rename</source>
        <translation>ノード改名</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="156"/>
        <source>Rename the one node</source>
        <translation>一つのノードを改名します</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="157"/>
        <source>Node delete</source>
        <translation>ノード削除</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="157"/>
        <source>Delete the selected node</source>
        <translation>選択したノードを削除します</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="158"/>
        <source>Node Level +1</source>
        <translation>ノードレベル +1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="158"/>
        <source>Selected / all node &apos;s level +1</source>
        <translation>選択した(なければ全ての)ノードのレベルを +1 します</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="160"/>
        <source>Node Level -1</source>
        <translation>ノードレベル -1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="160"/>
        <source>Selected / all node &apos;s level -1</source>
        <translation>選択した(なければ全ての)ノードのレベルを -1 します</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="162"/>
        <source>Node Level ...</source>
        <translation>ノードレベル ...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="162"/>
        <source>Selected / all node &apos;s level set value</source>
        <translation>選択した(なければ全ての)ノードのレベルを設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="164"/>
        <source>Edge Level +1</source>
        <translation>エッジレベル +1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="164"/>
        <source>Selected / all edge &apos;s level +1</source>
        <translation>選択した(なければ全ての)エッジのレベルを +1 します</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="166"/>
        <source>Edge Level -1</source>
        <translation>エッジレベル -1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="166"/>
        <source>Selected / all edge &apos;s level -1</source>
        <translation>選択した(なければ全ての)エッジのレベルを -1 します</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="168"/>
        <source>Edge Level ...</source>
        <translation>エッジレベル ...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="168"/>
        <source>Selected / all edge &apos;s level set value</source>
        <translation>選択した(なければ全ての)エッジのレベルを設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="171"/>
        <source>Sortable</source>
        <translation>並べ替え可能</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="176"/>
        <location filename="../src/gui/frames/FrmResult.cpp" line="590"/>
        <source>Open Explorer</source>
        <translation>ファイルマネージャで開く</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="506"/>
        <source>N:%1 / E:%2 / V:%3</source>
        <translation>N:%1 / E:%2 / V:%3</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="508"/>
        <source>N(trg):%1 / N(qry):%2 / E:%3 / V:%4</source>
        <translation>N(対象):%1 / N(クエリ):%2 / E:%3 / V:%4</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="553"/>
        <source>Edge Info</source>
        <translation>エッジ情報</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="563"/>
        <source>Node Info</source>
        <translation>ノード情報</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResult.cpp" line="591"/>
        <source>Cannot open this folder:
%1

%2
Open it in a file manager of your own.</source>
        <translation>このフォルダを開けません:
%1

%2
お使いのファイルマネージャで開いてください。</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFile.cpp" line="49"/>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="54"/>
        <source>busy: the last run is still ending</source>
        <translation>処理中: 前の処理がまだ終了していません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFile.cpp" line="161"/>
        <source>%1 loading...</source>
        <translation>%1 読み込み中...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFile.cpp" line="178"/>
        <source>ERR UnSupport Format %1</source>
        <translation>エラー 未対応の形式です %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFile.cpp" line="242"/>
        <source>%1 saveing...</source>
        <translation>%1 保存中...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFile.cpp" line="285"/>
        <source>Select dir base</source>
        <translation>基準フォルダの選択</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="49"/>
        <source>busy: nodes can be changed once the search has ended</source>
        <translation>処理中: ノードは検索の終了後に変更できます</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="153"/>
        <source>add target...</source>
        <translation>対象を追加中...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="134"/>
        <source>%1 target(s) left out: in a dust box or the cache folder</source>
        <translation>%1 個の対象を除外しました: ごみ箱またはキャッシュフォルダの中にあります</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="344"/>
        <source>stopped after %1 of %2 files</source>
        <translation>%2 ファイル中 %1 ファイルで停止しました</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="376"/>
        <source>%1 files left out, see the log</source>
        <translation>%1 個のファイルを除外しました。ログを見てください</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="306"/>
        <source>%1 [sec]</source>
        <translation>%1 [秒]</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="132"/>
        <source>%1 target(s) not found</source>
        <translation>%1 個の対象が見つかりません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="310"/>
        <source>abnormal end</source>
        <translation>異常終了</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="312"/>
        <source>app max size(%1 MB) end</source>
        <translation>メモリ上限(%1 MB)に達したため終了</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="362"/>
        <source>1 folder left out: the dust box</source>
        <translation>1 個のフォルダを除外しました: ごみ箱</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="363"/>
        <source>%1 folders left out: dust boxes</source>
        <translation>%1 個のフォルダを除外しました: ごみ箱</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="377"/>
        <source>%1 files left out (start ruvo with -log to list them)</source>
        <translation>%1 個のファイルを除外しました(一覧は ruvo を -log 付きで起動するとログに出ます)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="429"/>
        <source>stopped, the result is partial</source>
        <translation>止めました。結果は一部だけです</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="482"/>
        <source>ReEdge Skip Index</source>
        <translation>エッジ再構築 スキップ番号</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="482"/>
        <source>Skip [0 ~ %1] = </source>
        <translation>スキップ [0 ~ %1] = </translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="490"/>
        <source>ReEdge...</source>
        <translation>エッジ再構築中...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="509"/>
        <source>Update All Node / Skip Index</source>
        <translation>全ノード更新 / スキップ番号</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="510"/>
        <source>No Selected, Update All Node.
Skip [0 ~ %1] = </source>
        <translation>選択がないため、全ノードを更新します。
スキップ [0 ~ %1] = </translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="518"/>
        <source>ReNode...</source>
        <translation>ノード再構築中...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="538"/>
        <source>Phase 1/2 Check Exist...</source>
        <translation>段階 1/2 存在確認中...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="558"/>
        <source>Phase 1/2 Check Exist end</source>
        <translation>段階 1/2 存在確認終了</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="574"/>
        <source>Phage 2/2 Update Node...</source>
        <translation>段階 2/2 ノード更新中...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="585"/>
        <source>add target stop</source>
        <translation>対象の追加を中止しました</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="590"/>
        <source>ReEdge stop</source>
        <translation>エッジ再構築を中止しました</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultFlows.cpp" line="595"/>
        <source>ReNode stop</source>
        <translation>ノード再構築を中止しました</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultLevels.cpp" line="29"/>
        <source>busy: levels can be changed once the search has ended</source>
        <translation>処理中: レベルは検索の終了後に変更できます</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultLevels.cpp" line="30"/>
        <source>busy: levels can be changed once the load or save has ended</source>
        <translation>処理中: レベルは読み込みか保存の終了後に変更できます</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultLevels.cpp" line="35"/>
        <source>Level=</source>
        <translation>レベル=</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultLevels.cpp" line="153"/>
        <source>Set node level</source>
        <translation>ノードレベルの設定</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultLevels.cpp" line="191"/>
        <source>Set edge level</source>
        <translation>エッジレベルの設定</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="74"/>
        <source>Gone since the search: %1</source>
        <translation>検索の後に無くなりました: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="76"/>
        <source>Changed since the search: %1</source>
        <translation>検索の後に変更されました: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="117"/>
        <source>%1 (gone)</source>
        <translation>%1 (消失)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="119"/>
        <source>%1 (changed)</source>
        <translation>%1 (変更)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="111"/>
        <source>... and %1 more</source>
        <translation>... ほか %1 件</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="126"/>
        <source>Not moved: %1 changed since the search</source>
        <translation>移動しませんでした: %1 は検索の後に変更されています</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="127"/>
        <source>Not moved: %1 files changed since the search</source>
        <translation>移動しませんでした: %1 個のファイルが検索の後に変更されています</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="129"/>
        <source>Not deleted: %1 changed since the search</source>
        <translation>削除しませんでした: %1 は検索の後に変更されています</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="130"/>
        <source>Not deleted: %1 files changed since the search</source>
        <translation>削除しませんでした: %1 個のファイルが検索の後に変更されています</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="131"/>
        <source>These files changed after the search or the load, so the rows that pair them no longer say what the files hold:</source>
        <translation>次のファイルは検索または読み込みの後に変更されたため、それらを組にした行はファイルの中身と合っていません:</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="135"/>
        <source>Not deleted:</source>
        <translation>削除しなかったファイル:</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="137"/>
        <source>Not moved:</source>
        <translation>移動しなかったファイル:</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="138"/>
        <source>ReTarget reads the files again and brings the rows up to date.</source>
        <translation>「対象再構築」でファイルを読み直すと、行が最新の状態になります。</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="144"/>
        <source>Changed since the search</source>
        <translation>検索の後の変更</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="75"/>
        <source>No copy of its pair: %1</source>
        <translation>組の相手のコピーではありません: %1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultCheck.cpp" line="118"/>
        <source>%1 (no copy)</source>
        <translation>%1 (コピーではない)</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultRows.cpp" line="635"/>
        <source>Not deleted: its cached row cannot be read back</source>
        <translation>削除しませんでした: キャッシュにある行を読み戻せません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultRows.cpp" line="663"/>
        <source>%1 no longer exists: its rows are removed</source>
        <translation>%1 はもうありません: その行を取り除きました</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultRows.cpp" line="677"/>
        <source>%1 was taken: the new name is %2</source>
        <translation>%1 は使われていました: 新しい名前は %2 です</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="47"/>
        <source>Checking the files against the rows...</source>
        <translation>行とファイルを照合しています...</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultMoves.cpp" line="20"/>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="85"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultMoves.cpp" line="60"/>
        <source>Delete failed: %1 could not be moved into the dust box</source>
        <translation>削除に失敗しました: %1 をごみ箱に移動できません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultMoves.cpp" line="63"/>
        <source>Stopped: %1 of %2 files moved into the dust box</source>
        <translation>停止しました: %2 個のうち %1 個のファイルをごみ箱に移動しました</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultMoves.cpp" line="64"/>
        <source>Delete failed: %1 of %2 files moved into the dust box, see the log</source>
        <translation>削除に失敗しました: %2 個のうち %1 個のファイルだけをごみ箱に移動しました。ログを見てください</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultMoves.cpp" line="78"/>
        <source>Stopped: %1 of %2 files moved back from the dust box</source>
        <translation>停止しました: %2 個のうち %1 個のファイルをごみ箱から戻しました</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultMoves.cpp" line="79"/>
        <source>Undo failed: %1 of %2 files moved back from the dust box, see the log</source>
        <translation>元に戻せません: %2 個のうち %1 個のファイルだけをごみ箱から戻しました。ログを見てください</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="48"/>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="60"/>
        <source>Move stopped: nothing was moved</source>
        <translation>移動を停止しました: 何も移動していません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="61"/>
        <source>Delete stopped: nothing was deleted</source>
        <translation>削除を停止しました: 何も削除していません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="71"/>
        <source>Not moved: the cached rows of %1 cannot be read back</source>
        <translation>移動しませんでした: %1 のキャッシュにある行を読み戻せません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="72"/>
        <source>Not deleted: the cached rows of %1 cannot be read back</source>
        <translation>削除しませんでした: %1 のキャッシュにある行を読み戻せません</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="73"/>
        <source>Not deleted</source>
        <translation>削除しませんでした</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="73"/>
        <source>Not moved</source>
        <translation>移動しませんでした</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultVerify.cpp" line="74"/>
        <source>The cache blocks that hold these files&apos; rows cannot be read back, so nothing tells whether they still have a copy:</source>
        <translation>これらのファイルの行を保持するキャッシュブロックを読み戻せないため、コピーが残っているかどうか分かりません:</translation>
    </message>
</context>
<context>
    <name>FrmResultBase</name>
    <message>
        <location filename="../src/gui/frames/FrmResultBase.ui" line="14"/>
        <source>FrmResultBase</source>
        <translation>FrmResultBase</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultBase.ui" line="42"/>
        <source>c1</source>
        <translation>c1</translation>
    </message>
    <message>
        <location filename="../src/gui/frames/FrmResultBase.ui" line="47"/>
        <source>c2</source>
        <translation>c2</translation>
    </message>
</context>
<context>
    <name>ImgFeatureOpenCV</name>
    <message>
        <location filename="../src/features/ImgFeatureOpenCV.cpp" line="77"/>
        <source>Detector %1 is not available in this build</source>
        <translation>検出器 %1 はこのビルドでは使用できません</translation>
    </message>
</context>
<context>
    <name>MWRuvoBase</name>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="233"/>
        <source>cannot save the settings (see the log); the ini file is unchanged</source>
        <translation>設定を保存できません (ログを参照); ini ファイルは変更されていません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBase.cpp" line="190"/>
        <source>File-AvgHash Mode %1</source>
        <translation>ファイル - AvgHash モード %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBase.cpp" line="192"/>
        <source>Dir-AvgHash Mode (Group) %1</source>
        <translation>フォルダ - AvgHash モード (グループ) %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBase.cpp" line="194"/>
        <source>File-OpenCV Mode %1</source>
        <translation>ファイル - OpenCV モード %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBase.cpp" line="196"/>
        <source>Dir-OpenCV Mode (Group) %1</source>
        <translation>フォルダ - OpenCV モード (グループ) %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBase.cpp" line="198"/>
        <source>Dir-OpenCV Mode (Plain) %1</source>
        <translation>フォルダ - OpenCV モード (簡易) %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBase.cpp" line="200"/>
        <source>Dir-OpenCV Mode (Full) %1</source>
        <translation>フォルダ - OpenCV モード (全て) %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBase.cpp" line="460"/>
        <source>Reject</source>
        <translation>実行できません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBase.cpp" line="460"/>
        <source>Now add targeting ...</source>
        <translation>対象を追加しています ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="69"/>
        <source>Context Menu</source>
        <translation>コンテキストメニュー</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="75"/>
        <source>&amp;Search</source>
        <translation>検索(&amp;S)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="76"/>
        <source>Target</source>
        <translation>対象</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="77"/>
        <source>Mode</source>
        <translation>モード</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="78"/>
        <source>&amp;MatchMode</source>
        <translation>マッチモード(&amp;M)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="82"/>
        <source>Self</source>
        <translation>自己照合</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="82"/>
        <source>Set Search Self-Relation</source>
        <translation>登録データ同士で検索します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="83"/>
        <source>Query</source>
        <translation>クエリ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="83"/>
        <source>Set Search Stored Data v.s. Query</source>
        <translation>登録データとクエリを照合して検索します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="90"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="91"/>
        <source>Convert</source>
        <translation>変換</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="90"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="91"/>
        <source>Convert Data to Other Mode</source>
        <translation>データを他のモードに変換します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="92"/>
        <source>ReFolder</source>
        <translation>フォルダ整理</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="92"/>
        <source>Remove Folders</source>
        <translation>フォルダを整理します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="93"/>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="93"/>
        <source>Exit the application</source>
        <translation>アプリケーションを終了します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="99"/>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="100"/>
        <source>Save As ...</source>
        <translation>名前を付けて保存 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="102"/>
        <source>&amp;Load</source>
        <translation>読み込み(&amp;L)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="102"/>
        <source>Open a data file</source>
        <translation>データファイルを開きます</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="104"/>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="104"/>
        <source>Save the data</source>
        <translation>データを保存します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="106"/>
        <source>Save As Name</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="106"/>
        <source>Save the data As filename</source>
        <translation>ファイル名を指定してデータを保存します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="107"/>
        <source>Save As Comp</source>
        <translation>完全データとして保存</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="107"/>
        <source>Save as complete data</source>
        <translation>完全なデータとして保存します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="109"/>
        <source>Save As Use Cache</source>
        <translation>キャッシュを使って保存</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="109"/>
        <source>Save as use cache data</source>
        <translation>キャッシュのデータを使って保存します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="112"/>
        <source>Clear Recent Files</source>
        <translation>最近使ったファイルの消去</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="112"/>
        <source>Clear recent files</source>
        <translation>最近使ったファイルの一覧を消去します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="113"/>
        <source>&amp;Add</source>
        <translation>追加(&amp;A)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="113"/>
        <source>Add data</source>
        <translation>データを追加します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="114"/>
        <source>Ctrl+A</source>
        <comment>AddData</comment>
        <translation>Ctrl+A</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="115"/>
        <source>&amp;Clear</source>
        <translation>クリア(&amp;C)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="115"/>
        <source>Clear data this mode</source>
        <translation>このモードのデータをクリアします</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="116"/>
        <source>Clear All</source>
        <translation>すべてクリア</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="116"/>
        <source>Clear data all mode</source>
        <translation>全モードのデータをクリアします</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="117"/>
        <source>Clear Cache</source>
        <translation>キャッシュのクリア</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="117"/>
        <source>Clear cache data this mode</source>
        <translation>このモードのキャッシュデータをクリアします</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="119"/>
        <source>Clear Cache All</source>
        <translation>キャッシュをすべてクリア</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="119"/>
        <source>Clear cache data all mode</source>
        <translation>全モードのキャッシュデータをクリアします</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="121"/>
        <source>Similar Result</source>
        <translation>類似結果</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="121"/>
        <source>Output Result file of this mode</source>
        <translation>このモードの結果ファイルを出力します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="123"/>
        <source>Judge Similar</source>
        <translation>類似判定</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="123"/>
        <source>Input Result &amp; Right &amp; Simi, Output HISTGRAM</source>
        <translation>結果・正解・類似の各ファイルを読み、ヒストグラムを出力します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="140"/>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="141"/>
        <source>Feature Type</source>
        <translation>特徴量の種類</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="143"/>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="143"/>
        <source>Undo command</source>
        <translation>操作を元に戻します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="146"/>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="146"/>
        <source>Redo command</source>
        <translation>操作をやり直します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="151"/>
        <source>Select ALL</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="151"/>
        <source>Select All Item</source>
        <translation>すべての項目を選択します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="152"/>
        <source>ReThumb</source>
        <translation>サムネイル再作成</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="152"/>
        <source>Re-thumbnail</source>
        <translation>サムネイルを作り直します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="153"/>
        <source>ReView</source>
        <translation>再表示</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="153"/>
        <source>Re-view result</source>
        <translation>結果を表示し直します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="154"/>
        <source>ReEdge</source>
        <translation>エッジ再構築</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="154"/>
        <source>Re-construct edge</source>
        <translation>エッジを作り直します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="155"/>
        <source>ReNode</source>
        <translation>ノード再構築</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="155"/>
        <source>Re-construct node; delete node and update feature</source>
        <translation>ノードを作り直します(ノードの削除と特徴量の更新)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="156"/>
        <source>ReTarget</source>
        <translation>対象再構築</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="156"/>
        <source>Re-construct node tree; ReNode + new Node</source>
        <translation>ノードツリーを作り直します(ノード再構築 + 新しいノード)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="157"/>
        <source>Set Base Dir</source>
        <translation>基準フォルダの設定</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="157"/>
        <source>Base Dir is use to view related path</source>
        <translation>基準フォルダは相対パスの表示に使います</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="158"/>
        <source>Repair Feature</source>
        <translation>特徴量の修復</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="158"/>
        <source>Repair Feature at RE-Node</source>
        <translation>ノード再構築のときに特徴量を修復します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="161"/>
        <source>FIRST</source>
        <translation>先頭</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="161"/>
        <source>First Image Feature</source>
        <translation>最初の画像の特徴量</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="162"/>
        <source>BOUND2</source>
        <translation>両端2枚</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="162"/>
        <source>First,Second, (n-1), n Image Feature</source>
        <translation>1, 2, (n-1), n 枚目の画像の特徴量</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="163"/>
        <source>FULL</source>
        <translation>全て</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="163"/>
        <source>Full Image Feature</source>
        <translation>全画像の特徴量</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="165"/>
        <source>Node Level +1</source>
        <translation>ノードレベル +1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="165"/>
        <source>Selected / all node &apos;s level +1</source>
        <translation>選択した(なければ全ての)ノードのレベルを +1 します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="166"/>
        <source>Node Level -1</source>
        <translation>ノードレベル -1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="166"/>
        <source>Selected / all node &apos;s level -1</source>
        <translation>選択した(なければ全ての)ノードのレベルを -1 します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="167"/>
        <source>Node Level ...</source>
        <translation>ノードレベル ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="167"/>
        <source>Selected / all node &apos;s level set value</source>
        <translation>選択した(なければ全ての)ノードのレベルを設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="168"/>
        <source>Edge Level +1</source>
        <translation>エッジレベル +1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="168"/>
        <source>Selected / all edge &apos;s level +1</source>
        <translation>選択した(なければ全ての)エッジのレベルを +1 します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="169"/>
        <source>Edge Level -1</source>
        <translation>エッジレベル -1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="169"/>
        <source>Selected / all edge &apos;s level -1</source>
        <translation>選択した(なければ全ての)エッジのレベルを -1 します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="170"/>
        <source>Edge Level ...</source>
        <translation>エッジレベル ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="170"/>
        <source>Selected / all edge &apos;s level set value</source>
        <translation>選択した(なければ全ての)エッジのレベルを設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="171"/>
        <source>Zip ...</source>
        <translation>ZIP圧縮/展開 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="171"/>
        <source>Zip/UnZip</source>
        <translation>ZIP圧縮/展開</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="176"/>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="177"/>
        <source>Toolbar</source>
        <translation>ツールバー</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="178"/>
        <source>Resize Table RowCol</source>
        <translation>表の行・列の大きさを調整</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="178"/>
        <source>Resize Table Cell Row and Col</source>
        <translation>表のセルの行と列の大きさを内容に合わせます</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="180"/>
        <source>Sim Filter</source>
        <translation>類似フィルタ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="187"/>
        <source>No filter</source>
        <translation>フィルタなし</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="188"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="193"/>
        <source>Complete Match</source>
        <translation>完全一致</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="188"/>
        <source>Same MD5; fname; dname</source>
        <translation>MD5・ファイル名・フォルダ名が同じ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="189"/>
        <source>Same Cont, Diff DName</source>
        <translation>内容が同じ、フォルダ名が異なる</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="189"/>
        <source>Same MD5; fname, Diff dname</source>
        <translation>MD5・ファイル名が同じ、フォルダ名が異なる</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="190"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="194"/>
        <source>Same Cont, Diff FName</source>
        <translation>内容が同じ、ファイル名が異なる</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="190"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="194"/>
        <source>Same MD5, Diff fname</source>
        <translation>MD5が同じ、ファイル名が異なる</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="191"/>
        <source>Subset</source>
        <translation>包含</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="191"/>
        <source>Other include Another</source>
        <translation>一方が他方を含む</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="192"/>
        <source>Same Part</source>
        <translation>一部が同じ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="192"/>
        <source>Same a number of file&apos;s MD5</source>
        <translation>いくつかのファイルのMD5が同じ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="193"/>
        <source>Same MD5; fname</source>
        <translation>MD5・ファイル名が同じ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="204"/>
        <source>Sim Value Limit High ...</source>
        <translation>類似度の上限 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="204"/>
        <source>Set high sim value to view</source>
        <translation>表示する類似度の上限を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="205"/>
        <source>Sim Value Limit Low ...</source>
        <translation>類似度の下限 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="205"/>
        <source>Set low sim value to view</source>
        <translation>表示する類似度の下限を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="206"/>
        <source>Sim Value Limit Edge ...</source>
        <translation>エッジの類似度の下限 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="206"/>
        <source>Set low sim value to new edge</source>
        <translation>新しいエッジを作る類似度の下限を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="212"/>
        <source>Thumbnail</source>
        <translation>サムネイル</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="212"/>
        <source>View Thumbnail ON/OFF</source>
        <translation>サムネイル表示 ON/OFF</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="213"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="419"/>
        <source>Thumbnail Size</source>
        <translation>サムネイル サイズ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="216"/>
        <source>%1 x %1</source>
        <translation>%1 x %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="219"/>
        <source>Custom Size ...</source>
        <translation>カスタムサイズ ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="219"/>
        <source>Set Custom Size</source>
        <translation>サイズを指定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="220"/>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="220"/>
        <source>Information</source>
        <translation>情報を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="226"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="228"/>
        <source>No Filter (All)</source>
        <translation>フィルタなし (全て)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="226"/>
        <source>Equal (Lv==x)</source>
        <translation>等しい (Lv==x)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="226"/>
        <source>Not Equal (Lv!=x)</source>
        <translation>等しくない (Lv!=x)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="226"/>
        <source>Over (Lv&gt;=x)</source>
        <translation>以上 (Lv&gt;=x)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="227"/>
        <source>Under (Lv&lt;=x)</source>
        <translation>以下 (Lv&lt;=x)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="227"/>
        <source>Equal Both (LvA==LvB)</source>
        <translation>両方が等しい (LvA==LvB)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="227"/>
        <source>Not Equal Both (LvA!=LvB)</source>
        <translation>両方が等しくない (LvA!=LvB)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="229"/>
        <source>Only equal level</source>
        <translation>レベルが等しいものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="230"/>
        <source>Only not equal level</source>
        <translation>レベルが等しくないものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="231"/>
        <source>Only over level</source>
        <translation>レベル以上のものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="232"/>
        <source>Only under level</source>
        <translation>レベル以下のものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="233"/>
        <source>Only equal both node level</source>
        <translation>両ノードのレベルが等しいものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="234"/>
        <source>Only not equal both node level</source>
        <translation>両ノードのレベルが等しくないものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="236"/>
        <source>Edge Level Filter</source>
        <translation>エッジレベル フィルタ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="240"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="246"/>
        <source>Threshold ...</source>
        <translation>しきい値 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="240"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="246"/>
        <source>Set Threshold</source>
        <translation>しきい値を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="242"/>
        <source>Node Level Filter</source>
        <translation>ノードレベル フィルタ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="248"/>
        <source>Edge Num Limit</source>
        <translation>エッジ数の上限</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="250"/>
        <source>No-Limit</source>
        <translation>上限なし</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="250"/>
        <source>No limit number of view edge</source>
        <translation>表示するエッジの数を制限しません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="254"/>
        <source>Max %1 view edges</source>
        <translation>最大 %1 エッジを表示</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="258"/>
        <source>Custom...</source>
        <translation>指定...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="258"/>
        <source>user set maximun value</source>
        <translation>上限を指定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="263"/>
        <source>Node Name</source>
        <translation>ノード名</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="265"/>
        <source>Abs</source>
        <translation>絶対</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="265"/>
        <source>Absorute</source>
        <translation>絶対パスで表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="266"/>
        <source>Rel</source>
        <translation>相対</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="266"/>
        <source>Relation</source>
        <translation>基準フォルダからの相対パスで表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="267"/>
        <source>Trem</source>
        <translation>名前</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="267"/>
        <source>Terminate</source>
        <translation>名前だけを表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="269"/>
        <source>Node Comp</source>
        <translation>ノードの並び</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="270"/>
        <source>Inverse</source>
        <translation>逆順</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="270"/>
        <source>Inverse order</source>
        <translation>逆の順に並べます</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="272"/>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="272"/>
        <source>Dir/File Path</source>
        <translation>フォルダ・ファイルのパス</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="273"/>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="273"/>
        <source>Dir/File Name</source>
        <translation>フォルダ・ファイルの名前</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="274"/>
        <source>Level</source>
        <translation>レベル</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="274"/>
        <source>Node Level</source>
        <translation>ノードレベル</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="275"/>
        <source>Date</source>
        <translation>日時</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="275"/>
        <source>Dir/File timestump</source>
        <translation>フォルダ・ファイルの日時</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="276"/>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="276"/>
        <source>Dir/File size [KB]</source>
        <translation>フォルダ・ファイルのサイズ [KB]</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="281"/>
        <source>View column</source>
        <translation>表示する列</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="282"/>
        <source>ThumbA</source>
        <translation>サムネイルA</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="282"/>
        <source>NodeA</source>
        <translation>ノードA</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="282"/>
        <source>Lv (NodeA)</source>
        <translation>Lv (ノードA)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="282"/>
        <source>ThumbB</source>
        <translation>サムネイルB</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="283"/>
        <source>NodeB</source>
        <translation>ノードB</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="283"/>
        <source>Lv (NodeB)</source>
        <translation>Lv (ノードB)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="283"/>
        <source>Sim</source>
        <translation>類似度</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="283"/>
        <source>Lv (Sim)</source>
        <translation>Lv (類似度)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="284"/>
        <source>Set Visible Column of Thumbnail A-side</source>
        <translation>A側のサムネイル列を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="284"/>
        <source>Set Visible Column of Node A-side</source>
        <translation>A側のノード列を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="285"/>
        <source>Set Visible Column of Level A-side</source>
        <translation>A側のレベル列を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="285"/>
        <source>Set Visible Column of Thumbnail B-side</source>
        <translation>B側のサムネイル列を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="286"/>
        <source>Set Visible Column of Node B-side</source>
        <translation>B側のノード列を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="286"/>
        <source>Set Visible Column of Level B-side</source>
        <translation>B側のレベル列を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="287"/>
        <source>Set Visible Column of Similar</source>
        <translation>類似度の列を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="287"/>
        <source>Set Visible Column of Level Similar</source>
        <translation>類似度レベルの列を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="297"/>
        <source>&amp;Option</source>
        <translation>オプション(&amp;O)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="298"/>
        <source>Num of NE Max ...</source>
        <translation>ノードあたりのエッジ上限 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="298"/>
        <source>Set Num of Max from Node to Edge</source>
        <translation>一つのノードから作るエッジの上限を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="300"/>
        <source>Set Union Dust</source>
        <translation>共通ごみ箱を使う</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="300"/>
        <source>Use Union Dust Box / User Dust Box on Every Drive</source>
        <translation>共通のごみ箱を使います / ドライブごとのごみ箱を使います</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="301"/>
        <source>Set Dust Path ...</source>
        <translation>ごみ箱の場所 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="301"/>
        <source>Set dust path</source>
        <translation>ごみ箱の場所を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="302"/>
        <source>Clear Dustbox</source>
        <translation>ごみ箱を空にする</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="302"/>
        <source>Delete file and dir in dustbox</source>
        <translation>ごみ箱のファイルとフォルダを削除します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="304"/>
        <source>Clear Dustbox At End</source>
        <translation>終了時にごみ箱を空にする</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="304"/>
        <source>Delete file and dir in dustbox at end</source>
        <translation>終了時にごみ箱のファイルとフォルダを削除します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="305"/>
        <source>Limit Memory</source>
        <translation>メモリ制限</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="305"/>
        <source>Limit safe memory</source>
        <translation>安全なメモリ量に制限します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="306"/>
        <source>Num Thread ...</source>
        <translation>スレッド数 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="306"/>
        <source>Set Num Thread</source>
        <translation>スレッド数を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="308"/>
        <source>Auto Resize Table RC</source>
        <translation>表の行・列を自動調整</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="308"/>
        <source>Auto resize table cell row and col</source>
        <translation>表のセルの行と列の大きさを自動で調整します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="309"/>
        <source>Font ...</source>
        <translation>フォント ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="309"/>
        <source>Set Application Font</source>
        <translation>アプリケーションのフォントを設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="310"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="243"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="254"/>
        <source>Default Option</source>
        <translation>初期設定に戻す</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="310"/>
        <source>Return Default Option</source>
        <translation>設定を初期値に戻します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="311"/>
        <source>Save Option</source>
        <translation>設定の保存</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="311"/>
        <source>Save option</source>
        <translation>設定を保存します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="312"/>
        <source>Max App Size [MB] ...</source>
        <translation>メモリ上限 [MB] ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="312"/>
        <source>Set Application Max Memory Size</source>
        <translation>アプリケーションが使うメモリの上限を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="313"/>
        <source>Cache Memory</source>
        <translation>キャッシュメモリ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="313"/>
        <source>Set Use Cache Memory</source>
        <translation>キャッシュメモリを使います</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="314"/>
        <source>Cache Path ...</source>
        <translation>キャッシュの場所 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="314"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="299"/>
        <source>Set Cache Path</source>
        <translation>キャッシュの場所を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="315"/>
        <source>Cache App Size [MB] ...</source>
        <translation>キャッシュを使うメモリ量 [MB] ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="315"/>
        <source>Set Threshold Memory, which use cache</source>
        <translation>キャッシュを使い始めるメモリ量を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="317"/>
        <source>Cache Block Num ...</source>
        <translation>キャッシュブロック数 ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="317"/>
        <source>Set Num of Cache Block, which is node per 1 cache file</source>
        <translation>キャッシュファイル一つあたりのノード数(ブロック数)を設定します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="322"/>
        <source>&amp;Window</source>
        <translation>ウィンドウ(&amp;W)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="323"/>
        <source>FileView</source>
        <translation>ファイルビュー</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="323"/>
        <source>Show FileView</source>
        <translation>ファイルビューを表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="324"/>
        <source>ImageView</source>
        <translation>イメージビュー</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="324"/>
        <source>Show ImageView</source>
        <translation>イメージビューを表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="326"/>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="327"/>
        <source>Doc(HTML) ...</source>
        <translation>ドキュメント(HTML) ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="327"/>
        <source>Open doc/index.html on Browser</source>
        <translation>doc/index.html をブラウザで開きます</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="328"/>
        <source>About Qt ...</source>
        <translation>Qt について ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="328"/>
        <source>Show the Qt library&apos;s About box</source>
        <translation>Qt ライブラリの情報を表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="331"/>
        <source>License Agreement (Qt/LGPL) ...</source>
        <translation>使用許諾 (Qt/LGPL) ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="331"/>
        <source>Open license_LGPL.txt</source>
        <translation>license_LGPL.txt を開きます</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="332"/>
        <source>License Agreement (OpenCV/BSD) ...</source>
        <translation>使用許諾 (OpenCV/BSD) ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="332"/>
        <source>Open license_OpenCV.txt</source>
        <translation>license_OpenCV.txt を開きます</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="334"/>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="334"/>
        <source>View Application Version</source>
        <translation>アプリケーションのバージョンを表示します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseClose.cpp" line="66"/>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseClose.cpp" line="66"/>
        <source>Don&apos;t Save Data
Really exit ?</source>
        <translation>データが保存されていません
本当に終了しますか？</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseClose.cpp" line="205"/>
        <source>not Empty</source>
        <translation>空ではありません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseClose.cpp" line="206"/>
        <source>Dir is not empty
</source>
        <translation>フォルダが空ではありません
</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseClose.cpp" line="206"/>
        <source>the exit asks before it empties what this and earlier sessions deleted; anything else in it stays</source>
        <translation>終了時に、この実行と前の実行が削除したものを空にする前に確認します。それ以外のものは残ります</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseConvert.cpp" line="72"/>
        <source>Select Mode</source>
        <translation>モードの選択</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseConvert.cpp" line="116"/>
        <source>DataTr...</source>
        <translation>データ変換中...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseConvert.cpp" line="153"/>
        <source>conversion failed, the result is partial (see the log)</source>
        <translation>変換は失敗しました。結果は一部だけです (ログを見てください)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseConvert.cpp" line="156"/>
        <source>conversion stopped, the result is partial</source>
        <translation>変換を止めました。結果は一部だけです</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseConvert.cpp" line="160"/>
        <source>%1 nodes not converted, see the log</source>
        <translation>%1 個のノードを変換しませんでした。ログを見てください</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseConvert.cpp" line="161"/>
        <source>%1 nodes not converted (start ruvo with -log to list them)</source>
        <translation>%1 個のノードを変換しませんでした(一覧は ruvo を -log 付きで起動するとログに出ます)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseConvert.cpp" line="167"/>
        <source>%1 [sec]</source>
        <translation>%1 [秒]</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="364"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="419"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="479"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="128"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="138"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="179"/>
        <source>val=</source>
        <translation>値=</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="375"/>
        <source>Edge filter level value</source>
        <translation>エッジフィルタのレベル値</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="380"/>
        <source>Node filter level value</source>
        <translation>ノードフィルタのレベル値</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="398"/>
        <source>Limit number of view edge</source>
        <translation>表示するエッジの数の上限</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="398"/>
        <source>Max=</source>
        <translation>上限=</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="452"/>
        <source>Sim value limit view</source>
        <translation>表示する類似度の範囲</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="452"/>
        <source>val[%]=</source>
        <translation>値[%]=</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseEdit.cpp" line="479"/>
        <source>Sim value limit edge</source>
        <translation>エッジの類似度の下限</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="22"/>
        <source>RuvoData (*%1);;All (*)</source>
        <translation>Ruvoデータ (*%1);;すべて (*)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="134"/>
        <source>Load</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="134"/>
        <source>will be loading without save. continue ?</source>
        <translation>保存せずに読み込みます。続けますか？</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="136"/>
        <source>Load file name</source>
        <translation>読み込むファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="170"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="335"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="352"/>
        <source>Save file name</source>
        <translation>保存するファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="177"/>
        <source>Overwrite</source>
        <translation>上書き</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="177"/>
        <source>Overwirte OK ?</source>
        <translation>上書きしてよろしいですか？</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="265"/>
        <source>Select Directory</source>
        <translation>フォルダの選択</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="335"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="352"/>
        <source>csv (*.csv);;All (*)</source>
        <translation>CSV (*.csv);;すべて (*)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="343"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="367"/>
        <source>Failed save file</source>
        <translation>ファイルの保存に失敗</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="343"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="367"/>
        <source>Failed save file, %1</source>
        <translation>ファイルを保存できませんでした, %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="355"/>
        <source>Result file name</source>
        <translation>結果ファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="358"/>
        <source>Right file name</source>
        <translation>正解ファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseFile.cpp" line="361"/>
        <source>Similar file name</source>
        <translation>類似ファイル名</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseHelp.cpp" line="21"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseHelp.cpp" line="50"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseHelp.cpp" line="60"/>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseHelp.cpp" line="50"/>
        <source>Not Found doc/index.html</source>
        <translation>doc/index.html が見つかりません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseHelp.cpp" line="60"/>
        <source>Not Found %1</source>
        <translation>%1 が見つかりません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseHelp.cpp" line="27"/>
        <source>Cannot open this file:
%1

%2
Open it in a browser or a viewer of your own.</source>
        <translation>このファイルを開けません:
%1

%2
お使いのブラウザやビューアで開いてください。</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseBatch.cpp" line="75"/>
        <source>Batch cm,%1 refused: no such mode entry (0 to %2)</source>
        <translation>バッチの cm,%1 を断りました: そのモードの項目はありません (0 から %2)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseBatch.cpp" line="117"/>
        <source>Batch load refused: %1 does not exist</source>
        <translation>バッチの読み込みを断りました: %1 はありません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseBatch.cpp" line="88"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseBatch.cpp" line="111"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseBatch.cpp" line="137"/>
        <source>Batch %1 refused: no page is open</source>
        <translation>バッチの %1 を断りました: 開いているページがありません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseBatch.cpp" line="95"/>
        <source>Batch addData refused: %1 does not exist</source>
        <translation>バッチの addData を断りました: %1 はありません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseBatch.cpp" line="146"/>
        <source>Batch save refused: no file name given, nothing saved</source>
        <translation>バッチの保存を拒否しました: ファイル名がないため、何も保存していません</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseHelp.cpp" line="79"/>
        <source>Version Infomation</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseHelp.cpp" line="80"/>
        <source>Ruvo%1 Version %2</source>
        <translation>Ruvo%1 バージョン %2</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenus.cpp" line="147"/>
        <source>System</source>
        <translation>システム</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenus.cpp" line="148"/>
        <source>Mode Bin</source>
        <translation>Binモード</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenus.cpp" line="149"/>
        <source>Mode OpenCV</source>
        <translation>OpenCVモード</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenus.cpp" line="150"/>
        <source>User0</source>
        <translation>ユーザー0</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenus.cpp" line="151"/>
        <source>User1</source>
        <translation>ユーザー1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenus.cpp" line="152"/>
        <source>User2</source>
        <translation>ユーザー2</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenus.cpp" line="231"/>
        <source>MatchMode</source>
        <translation>マッチモード</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenus.cpp" line="240"/>
        <source>ViewSimType</source>
        <translation>類似の種類</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenus.cpp" line="278"/>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="195"/>
        <source>Sim Value Limit High ... (%1)</source>
        <translation>類似度の上限 ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="196"/>
        <source>Set high sim value to view, change from %1 to ...</source>
        <translation>表示する類似度の上限を %1 から変更します ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="197"/>
        <source>Sim Value Limit Low ... (%1)</source>
        <translation>類似度の下限 ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="198"/>
        <source>Set low sim value to view, change from %1 to ...</source>
        <translation>表示する類似度の下限を %1 から変更します ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="199"/>
        <source>Sim Value Limit Edge ... (%1)</source>
        <translation>エッジの類似度の下限 ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="200"/>
        <source>Set low sim value to new edge, change from %1 to ...</source>
        <translation>新しいエッジを作る類似度の下限を %1 から変更します ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="207"/>
        <source>Equal (Lv==%1)</source>
        <translation>等しい (Lv==%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="207"/>
        <source>Not Equal (Lv!=%1)</source>
        <translation>等しくない (Lv!=%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="207"/>
        <source>Over (Lv&gt;=%1)</source>
        <translation>以上 (Lv&gt;=%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="208"/>
        <source>Under (Lv&lt;=%1)</source>
        <translation>以下 (Lv&lt;=%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="209"/>
        <source>Only equal level %1</source>
        <translation>レベルが %1 のものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="209"/>
        <source>Only not equal level %1</source>
        <translation>レベルが %1 でないものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="209"/>
        <source>Only over level %1</source>
        <translation>レベルが %1 以上のものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="210"/>
        <source>Only under level %1</source>
        <translation>レベルが %1 以下のものだけ</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="219"/>
        <source>Threshoold ... (%1)</source>
        <translation>しきい値 ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="220"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="222"/>
        <source>Change Threshold from %1 to ...</source>
        <translation>しきい値を %1 から変更します ...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="221"/>
        <source>Threshold ... (%1)</source>
        <translation>しきい値 ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="225"/>
        <source>Edge Num Limit (%1)</source>
        <translation>エッジ数の上限 (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="225"/>
        <source>Edge Num Limit (inf)</source>
        <translation>エッジ数の上限 (なし)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="228"/>
        <source>Path (abc, xyz)</source>
        <translation>パス (abc, xyz)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="228"/>
        <source>Path (xyz, abc)</source>
        <translation>パス (xyz, abc)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="229"/>
        <source>Name (abc, xyz)</source>
        <translation>名前 (abc, xyz)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="229"/>
        <source>Name (xyz, abc)</source>
        <translation>名前 (xyz, abc)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="230"/>
        <source>Level (small, big)</source>
        <translation>レベル (小, 大)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="230"/>
        <source>Level (big, small)</source>
        <translation>レベル (大, 小)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="231"/>
        <source>Date (old, new)</source>
        <translation>日時 (古, 新)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="231"/>
        <source>Date (new, old)</source>
        <translation>日時 (新, 古)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="232"/>
        <source>Size (small, big)</source>
        <translation>サイズ (小, 大)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="232"/>
        <source>Size (big, small)</source>
        <translation>サイズ (大, 小)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="233"/>
        <source>Dir/File Path (abc, xyz)</source>
        <translation>フォルダ・ファイルのパス (abc, xyz)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="233"/>
        <source>Dir/File Path (xyz, abc)</source>
        <translation>フォルダ・ファイルのパス (xyz, abc)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="234"/>
        <source>Dir/File Name (abc, xyz)</source>
        <translation>フォルダ・ファイルの名前 (abc, xyz)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="234"/>
        <source>Dir/File Name (xyz, abc)</source>
        <translation>フォルダ・ファイルの名前 (xyz, abc)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="235"/>
        <source>Node Level (small, big)</source>
        <translation>ノードレベル (小, 大)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="235"/>
        <source>Node Level (big, small)</source>
        <translation>ノードレベル (大, 小)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="236"/>
        <source>Dir/File timestump (old, new)</source>
        <translation>フォルダ・ファイルの日時 (古, 新)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="236"/>
        <source>Dir/File timestump (new, old)</source>
        <translation>フォルダ・ファイルの日時 (新, 古)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="237"/>
        <source>Dir/File size (small, big)</source>
        <translation>フォルダ・ファイルのサイズ (小, 大)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="237"/>
        <source>Dir/File size (big, small)</source>
        <translation>フォルダ・ファイルのサイズ (大, 小)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="246"/>
        <source>Thumbnail Size (%1x%2)</source>
        <translation>サムネイル サイズ (%1x%2)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="249"/>
        <source>Num of NE Max ... (%1)</source>
        <translation>ノードあたりのエッジ上限 ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="250"/>
        <source>Max App Size [MB] ... (%1)</source>
        <translation>メモリ上限 [MB] ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="252"/>
        <source>Cache App Size [MB] ... (%1)</source>
        <translation>キャッシュを使うメモリ量 [MB] ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="253"/>
        <source>Cache Block Num ... (%1)</source>
        <translation>キャッシュブロック数 ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseMenuState.cpp" line="254"/>
        <source>Num Thread ... (%1)</source>
        <translation>スレッド数 ... (%1)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="128"/>
        <source>Num NE Max</source>
        <translation>ノードあたりのエッジ上限</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="138"/>
        <source>Num Thread</source>
        <translation>スレッド数</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="154"/>
        <source>val[MB]=</source>
        <translation>値[MB]=</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="164"/>
        <source>App MEM Size</source>
        <translation>メモリ上限</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="169"/>
        <source>Cache App Size</source>
        <translation>キャッシュを使うメモリ量</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="179"/>
        <source>Cache Block Num</source>
        <translation>キャッシュブロック数</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="244"/>
        <source>Don&apos;t Save Data
Really return default option ?</source>
        <translation>データが保存されていません
本当に初期設定に戻しますか？</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="248"/>
        <source>Can not return to user&apos;s setting.
Dose it return default option ?</source>
        <translation>今の設定には戻せなくなります。
初期設定に戻しますか？</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="323"/>
        <source>The root of a file system can not be the dust box:
%1</source>
        <translation>ファイルシステムのルートはごみ箱にできません:
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="325"/>
        <source>The home folder, a folder above it and the temporary folder can not be the dust box:
%1</source>
        <translation>ホームフォルダ、その上のフォルダ、一時フォルダはごみ箱にできません:
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="333"/>
        <source>The dust box can not hold a search target, a data file or the program:
%1</source>
        <translation>検索対象、データファイル、プログラムを含むフォルダはごみ箱にできません:
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="348"/>
        <source>The dust box can not lie inside a search target:
%1</source>
        <translation>検索対象の中のフォルダはごみ箱にできません:
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="439"/>
        <source>Left alone, in use by another running copy of the program:
%1</source>
        <translation>実行中の別のプログラムが使用中のため、そのままにします:
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="458"/>
        <source>Undo will no longer bring back the %1 files this session deleted.</source>
        <translation>この起動で削除した %1 個のファイルは、元に戻す (Undo) で戻せなくなります。</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="434"/>
        <source>Kept, not put there by this program:
%1</source>
        <translation>このプログラムが入れたものではないので残します:
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="497"/>
        <source>1 file, %1 MB</source>
        <translation>1 ファイル(%1 MB)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="498"/>
        <source>%1 files, %2 MB</source>
        <translation>%1 ファイル(%2 MB)</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="538"/>
        <source>Empty the dust box?</source>
        <translation>ごみ箱を空にしますか?</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="540"/>
        <source>%1, deleted in this session</source>
        <translation>この実行中に削除した %1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="543"/>
        <source>%1, left by an earlier session that ended without emptying it:
%2</source>
        <translation>ごみ箱を空にせずに終わった前の実行が残した %1:
%2</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="544"/>
        <source>%1, left by earlier sessions that ended without emptying them:
%2</source>
        <translation>ごみ箱を空にせずに終わった前の実行が残した %1:
%2</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="546"/>
        <source>Cancel keeps the files in the dust box: the next exit asks about them again, and Clear Dustbox removes them.</source>
        <translation>キャンセルではファイルをごみ箱に残します。次の終了時にもう一度聞き、「ごみ箱を空にする」で削除できます。</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="478"/>
        <source>Dust box emptied; Undo and Redo are cleared</source>
        <translation>ごみ箱を空にしました。元に戻す・やり直しの履歴も消えました</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="482"/>
        <source>Dust box emptied</source>
        <translation>ごみ箱を空にしました</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="252"/>
        <source>%1 files deleted in this session stay in the dust box, but Undo can no longer bring them back.</source>
        <translation>この実行中に削除した %1 ファイルはごみ箱に残りますが、元に戻す(Undo)では戻せなくなります。</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="358"/>
        <source>The folder is not empty; only an empty folder or a dust box can be the dust box:
%1</source>
        <translation>フォルダが空ではありません。ごみ箱にできるのは空のフォルダかごみ箱だけです:
%1</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="392"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="399"/>
        <source>Select dust path</source>
        <translation>ごみ箱の場所の選択</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="447"/>
        <source>Delete follow path, OK ?</source>
        <translation>次のパスを削除します。よろしいですか？</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="444"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="459"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="548"/>
        <source>Clear dustbox</source>
        <translation>ごみ箱を空にする</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="565"/>
        <source>Delete paths...</source>
        <translation>パスを削除中...</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="565"/>
        <source>Abort Delete</source>
        <translation>削除の中止</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="434"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="440"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="545"/>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="587"/>
        <source>... and more</source>
        <translation>... ほか</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="589"/>
        <source>Failed rm dir</source>
        <translation>フォルダの削除に失敗</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseOption.cpp" line="590"/>
        <source>Failed to Delete Path</source>
        <translation>次のパスを削除できませんでした</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseStatus.cpp" line="137"/>
        <source>  %1 / %2, rest %3, past %4</source>
        <translation>  %1 / %2, 残り %3, 経過 %4</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseStatus.cpp" line="258"/>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseStatus.cpp" line="259"/>
        <source>Failed Cahce Memory from on-memory.
Removed data, failed to convert</source>
        <translation>メモリ上のデータをキャッシュに移せませんでした。
変換できなかったデータは削除されました</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseStatus.cpp" line="260"/>
        <source>Failed On Memory from cache data.
Removed data, failed to convert</source>
        <translation>キャッシュのデータをメモリに戻せませんでした。
変換できなかったデータは削除されました</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="219"/>
        <source>%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone</source>
        <translation>%1 の読み込みは不完全です: このファイルの %3 個のノードのうち %2 個は、なくなったキャッシュにありました</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="20"/>
        <source>File-Binary</source>
        <translation>ファイル - バイナリ</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="20"/>
        <source>Every file, Compare MD5 of file</source>
        <translation>ファイルごとに、ファイルのMD5を比較します</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="22"/>
        <source>Dir-Binary (Plain Check)</source>
        <translation>フォルダ - バイナリ(簡易)</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="23"/>
        <source>Every dir, Compare MD5 of 1st file in the dir</source>
        <translation>フォルダごとに、フォルダ内の最初のファイルのMD5を比較します</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="24"/>
        <source>Dir-Binary (Full)</source>
        <translation>フォルダ - バイナリ(全て)</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="25"/>
        <source>Every dir, Compare MD5 of all files in the dir</source>
        <translation>フォルダごとに、フォルダ内の全ファイルのMD5を比較します</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="26"/>
        <source>File-Color</source>
        <translation>ファイル - カラー</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="27"/>
        <source>Every file, Compare full color feature of file</source>
        <translation>ファイルごとに、ファイルのカラー特徴量を比較します</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="28"/>
        <source>Dir-Color (Plain Check)</source>
        <translation>フォルダ - カラー(簡易)</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="29"/>
        <source>Every dir, Compare full color feature of 1st file in the dir</source>
        <translation>フォルダごとに、フォルダ内の最初のファイルのカラー特徴量を比較します</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="31"/>
        <source>Dir-Color (Full)</source>
        <translation>フォルダ - カラー(全て)</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="32"/>
        <source>Eery dir, Compare full color feature of all files in the dir</source>
        <translation>フォルダごとに、フォルダ内の全ファイルのカラー特徴量を比較します</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="43"/>
        <source>DirZip-Binary</source>
        <translation>フォルダZIP - バイナリ</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="44"/>
        <source>Every dir/zip, Compare MD5 of the dir/zip</source>
        <translation>フォルダ・ZIPごとに、フォルダ・ZIPのMD5を比較します</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="45"/>
        <source>DirZip-Color</source>
        <translation>フォルダZIP - カラー</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="46"/>
        <source>Every dir/zip, Compare full color feature of the dir/zip</source>
        <translation>フォルダ・ZIPごとに、フォルダ・ZIPのカラー特徴量を比較します</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="47"/>
        <source>DirZip-</source>
        <translation>フォルダZIP - </translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="48"/>
        <source>File-AvgHash</source>
        <translation>ファイル - AvgHash</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="48"/>
        <source>Every file, Compare AvgHash of file</source>
        <translation>ファイルごとに、ファイルのAvgHashを比較します</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="50"/>
        <source>DirZip-AvgHash</source>
        <translation>フォルダZIP - AvgHash</translation>
    </message>
    <message>
        <location filename="../src/core/ModeMng.cpp" line="51"/>
        <source>Every dir/zip, Compare AvgHash of the dir/zip</source>
        <translation>フォルダ・ZIPごとに、フォルダ・ZIPのAvgHashを比較します</translation>
    </message>
    <message>
        <location filename="../src/gui/mainwindow/MWRuvoBaseActions.cpp" line="66"/>
        <source>Ruvo</source>
        <translation>Ruvo</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdFileModes.cpp" line="7"/>
        <source>BF Node Delete %1</source>
        <translation>ファイル削除 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdFileModes.cpp" line="12"/>
        <source>BF Node Rename to %1</source>
        <translation>ファイル改名 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdFileModes.cpp" line="18"/>
        <location filename="../src/gui/undo/CmdFileModes.cpp" line="28"/>
        <source>CF Node Delete %1</source>
        <translation>ファイル削除 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdFileModes.cpp" line="23"/>
        <location filename="../src/gui/undo/CmdFileModes.cpp" line="33"/>
        <source>CF Node Rename to %1</source>
        <translation>ファイル改名 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="46"/>
        <source>BG Dir Delete %1</source>
        <translation>フォルダ削除 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="50"/>
        <source>BG Dir Rename to %1</source>
        <translation>フォルダ改名 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="54"/>
        <source>BG Dir Swap %1 and %2</source>
        <translation>フォルダ名交換 %1, %2</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="58"/>
        <source>BG File Delete %1</source>
        <translation>ファイル削除 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="62"/>
        <source>BG FileList Rename from %1 to %2</source>
        <translation>ファイルリスト改名(%1 &gt; %2)</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="66"/>
        <source>BG File Move %1</source>
        <translation>ファイル移動 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="70"/>
        <source>BG File Rename from %1 to %2</source>
        <translation>ファイル改名(%1 &gt; %2)</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="75"/>
        <source>OpenCVG Dir Delete %1</source>
        <translation>フォルダ削除 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="79"/>
        <source>OpenCVG Dir Rename to %1</source>
        <translation>フォルダ改名 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="83"/>
        <source>OpenCVG Dir Swap %1 and %2</source>
        <translation>フォルダ名交換 %1, %2</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="87"/>
        <source>OpenCVG File Delete %1</source>
        <translation>ファイル削除 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="91"/>
        <source>OpenCVG FileList Rename from %1 to %2</source>
        <translation>ファイルリスト改名(%1 &gt; %2)</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="95"/>
        <source>OpenCVG File Move %1</source>
        <translation>ファイル移動 %1</translation>
    </message>
    <message>
        <location filename="../src/gui/undo/CmdGroupModes.cpp" line="99"/>
        <source>OpenCVG File Rename from %1 to %2</source>
        <translation>ファイル改名(%1 &gt; %2)</translation>
    </message>
</context>
<context>
    <name>ThreadAvgHashFileLoad</name>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="181"/>
        <source>%1 load end</source>
        <translation>%1 読み込み終了</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="182"/>
        <source>ERR Failed Open File %1</source>
        <translation>エラー ファイルを開けません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="183"/>
        <source>ERR UnSupport Format %1</source>
        <translation>エラー 未対応の形式です %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="184"/>
        <source>%1 load abort</source>
        <translation>%1 読み込み中止</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="185"/>
        <source>%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone</source>
        <translation>%1 の読み込みは不完全です: このファイルの %3 個のノードのうち %2 個は、なくなったキャッシュにありました</translation>
    </message>
</context>
<context>
    <name>ThreadAvgHashGroupLoad</name>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="187"/>
        <source>%1 load end</source>
        <translation>%1 読み込み終了</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="188"/>
        <source>ERR Failed Open File %1</source>
        <translation>エラー ファイルを開けません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="189"/>
        <source>ERR UnSupport Format %1</source>
        <translation>エラー 未対応の形式です %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="190"/>
        <source>%1 load abort</source>
        <translation>%1 読み込み中止</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="191"/>
        <source>%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone</source>
        <translation>%1 の読み込みは不完全です: このファイルの %3 個のノードのうち %2 個は、なくなったキャッシュにありました</translation>
    </message>
</context>
<context>
    <name>ThreadBinFileLoad</name>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="163"/>
        <source>%1 load end</source>
        <translation>%1 読み込み終了</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="164"/>
        <source>ERR Failed Open File %1</source>
        <translation>エラー ファイルを開けません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="165"/>
        <source>ERR UnSupport Format %1</source>
        <translation>エラー 未対応の形式です %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="166"/>
        <source>%1 load abort</source>
        <translation>%1 読み込み中止</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="167"/>
        <source>%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone</source>
        <translation>%1 の読み込みは不完全です: このファイルの %3 個のノードのうち %2 個は、なくなったキャッシュにありました</translation>
    </message>
</context>
<context>
    <name>ThreadBinGroupLoad</name>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="169"/>
        <source>%1 load end</source>
        <translation>%1 読み込み終了</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="170"/>
        <source>ERR Failed Open File %1</source>
        <translation>エラー ファイルを開けません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="171"/>
        <source>ERR UnSupport Format %1</source>
        <translation>エラー 未対応の形式です %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="172"/>
        <source>%1 load abort</source>
        <translation>%1 読み込み中止</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="173"/>
        <source>%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone</source>
        <translation>%1 の読み込みは不完全です: このファイルの %3 個のノードのうち %2 個は、なくなったキャッシュにありました</translation>
    </message>
</context>
<context>
    <name>ThreadDataLoad</name>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="206"/>
        <source>%1 load end</source>
        <translation>%1 読み込み終了</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="209"/>
        <source>ERR Failed Open File %1</source>
        <translation>エラー ファイルを開けません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="212"/>
        <source>ERR UnSupport Format %1</source>
        <translation>エラー 未対応の形式です %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="215"/>
        <source>%1 load abort</source>
        <translation>%1 読み込み中止</translation>
    </message>
</context>
<context>
    <name>ThreadDataLoad_5_0</name>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="157"/>
        <source>%1 load end</source>
        <translation>%1 読み込み終了</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="158"/>
        <source>ERR Failed Open File %1</source>
        <translation>エラー ファイルを開けません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="159"/>
        <source>ERR UnSupport Format %1</source>
        <translation>エラー 未対応の形式です %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="160"/>
        <source>%1 load abort</source>
        <translation>%1 読み込み中止</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="161"/>
        <source>%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone</source>
        <translation>%1 の読み込みは不完全です: このファイルの %3 個のノードのうち %2 個は、なくなったキャッシュにありました</translation>
    </message>
</context>
<context>
    <name>ThreadDataSave</name>
    <message>
        <location filename="../src/data/ThreadDataSave.cpp" line="78"/>
        <source>ERR Failed Write File %1</source>
        <translation>エラー ファイルに書き込めません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataSave.cpp" line="127"/>
        <source>%1 save end: %2 of its %3 nodes are kept in the cache folder %4; moving or renaming the file or clearing that folder loses them</source>
        <translation>%1 保存終了: %3 個のノードのうち %2 個はキャッシュフォルダ %4 に保存されています。ファイルを移動・名前変更するか、そのフォルダを消去すると、それらは失われます</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataSave.cpp" line="110"/>
        <source>%1 save abort</source>
        <translation>%1 保存中止</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataSave.cpp" line="135"/>
        <location filename="../src/profile/ProfileRun.cpp" line="424"/>
        <source>%1 save end</source>
        <translation>%1 保存終了</translation>
    </message>
</context>
<context>
    <name>ThreadDataSaveCSV</name>
    <message>
        <location filename="../src/data/ThreadDataSaveCSV.cpp" line="18"/>
        <source>ERR Failed Write File %1</source>
        <translation>エラー ファイルに書き込めません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataSaveCSV.cpp" line="35"/>
        <source>%1 save abort</source>
        <translation>%1 保存中止</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataSaveCSV.cpp" line="50"/>
        <source>%1 save end</source>
        <translation>%1 保存終了</translation>
    </message>
</context>
<context>
    <name>ThreadOpenCVFileLoad</name>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="175"/>
        <source>%1 load end</source>
        <translation>%1 読み込み終了</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="176"/>
        <source>ERR Failed Open File %1</source>
        <translation>エラー ファイルを開けません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="177"/>
        <source>ERR UnSupport Format %1</source>
        <translation>エラー 未対応の形式です %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="178"/>
        <source>%1 load abort</source>
        <translation>%1 読み込み中止</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="179"/>
        <source>%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone</source>
        <translation>%1 の読み込みは不完全です: このファイルの %3 個のノードのうち %2 個は、なくなったキャッシュにありました</translation>
    </message>
</context>
<context>
    <name>ThreadOpenCVGroupLoad</name>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="193"/>
        <source>%1 load end</source>
        <translation>%1 読み込み終了</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="194"/>
        <source>ERR Failed Open File %1</source>
        <translation>エラー ファイルを開けません %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="195"/>
        <source>ERR UnSupport Format %1</source>
        <translation>エラー 未対応の形式です %1</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="196"/>
        <source>%1 load abort</source>
        <translation>%1 読み込み中止</translation>
    </message>
    <message>
        <location filename="../src/data/ThreadDataLoad.cpp" line="197"/>
        <source>%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone</source>
        <translation>%1 の読み込みは不完全です: このファイルの %3 個のノードのうち %2 個は、なくなったキャッシュにありました</translation>
    </message>
</context>
</TS>
