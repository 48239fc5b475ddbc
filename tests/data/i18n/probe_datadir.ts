<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Probe</name>
    <message>
        <source>hello</source>
        <translation>from-datadir</translation>
    </message>
</context>
</TS>
