<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ImgFeatureOpenCV</name>
    <message>
        <source>Detector %1 is not available in this build</source>
        <translation>検出器 %1 はこのビルドでは使用できません</translation>
    </message>
</context>
</TS>
