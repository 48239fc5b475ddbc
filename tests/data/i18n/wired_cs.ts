<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs">
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Station</source>
        <translation>Stanice</translation>
    </message>
</context>
<context>
    <name>DBStrings</name>
    <message>
        <source>Canada</source>
        <translation>Kanada</translation>
    </message>
</context>
<context>
    <name>Data</name>
    <message>
        <source>New Entity</source>
        <translation>Nová země</translation>
    </message>
</context>
</TS>
