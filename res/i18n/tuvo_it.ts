<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>ActivityEditor</name>
    <message>
        <source>Unsaved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activity name is already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave unchanged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the activity</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AdiFormat</name>
    <message>
        <source>This file is a LoTW DXCC credit report, not a log of contacts, and nothing of it was imported. Its credits are added to the log by the credit import: Service, Download LoTW DXCC Credits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its value has %L1 characters, at most %2 are expected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its value holds control characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The field %1 cannot be what it stands for: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n stretch(es) of text between fields (comments, notes between records) were skipped</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The field %1 holds NUL characters: they were left out, the text after them was kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The field %1 has %L2 characters, more than the %L3 it can hold; the rest of it was left out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AdifRecoveryManager</name>
    <message numerus="yes">
        <source>Startup ADI was disabled for %n file(s) because the assigned Station Profile no longer exists.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Startup ADI found more than %1 new QSOs in %2. Use the standard Import. Load point was moved to the end of the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup ADI Station Profile does not exist: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open Startup ADI records from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Startup ADI from %1 finished with %n error(s); load point was not advanced.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Startup ADI from %1: %2 of %3 new record(s) could be read; load point was not advanced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>… and %n more line(s) in the import log</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Startup ADI found more than %1 new QSOs in %2. Use the standard Import. The load point could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AdifRecoveryReaderWorker</name>
    <message>
        <source>Startup ADI filename is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup ADI file does not exist: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup ADI initialized at the end of file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup ADI file was reset; load point moved to the end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open Startup ADI file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot seek Startup ADI file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read Startup ADI file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup ADI file %1 does not continue with an ADIF record at its load point; the load point was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many ADIF records for automatic recovery</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AdxFormat</name>
    <message>
        <source>Cannot write the ADX document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The ADX document is not well formed at line %1, column %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entity &quot;%1&quot; refers to &quot;%2&quot; outside the file, which is never opened: every value that uses it lacks its text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds no ADX element with RECORDS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AlertRuleDetail</name>
    <message>
        <source>Alert Rule Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Cluster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WSJTX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Perl-like regular expression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CQZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spot Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special Programs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WWFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTx (FT8/FT4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antarctica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>North America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oceania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spotter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Club List is enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the rule %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AlertSettingDialog</name>
    <message>
        <source>Alerts Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AlertTableModel</name>
    <message>
        <source>Rule Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AlertWidget</name>
    <message>
        <source>Alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear older than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column Visibility...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the alert age limit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AwardsDialog</name>
    <message>
        <source>No User Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Awards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🌐 Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My DXCC Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Award</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not-Worked Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not-Confirmed Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click a row/cell to show QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DELETED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>North America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oceania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WPX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POTA Hunter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POTA Activator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WWFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare 2-Chars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare 4-Chars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare 6-Chars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare %1-Chars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>US Counties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Russian Districts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese Cities/Ku/Guns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NZ Counties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spanish DMEs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ukrainian Districts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAAC</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AwardsTableModel</name>
    <message>
        <source>Slots: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Still Waiting</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BandmapGuide</name>
    <message>
        <source>IARU Region 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid guide file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file holds no JSON object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid guide file: missing title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write file: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BandmapGuideDialog</name>
    <message>
        <source>Import Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Bandmap Guide (*.tbg);;JSON (*.json)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Bandmap Guide (*.tbg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bandmap Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guide Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ranges:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove selected range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete guide &apos;%1&apos;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guide name cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guide name &apos;%1&apos; is already used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guide &apos;%1&apos; contains an invalid range.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guide Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bandmap guides</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BandmapWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create an additional Bandmap Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the current band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bandmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IBP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center RX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Emergency Frequencies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show IBP Frequencies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Guide...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bandmap guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spot age limit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWCatKey</name>
    <message>
        <source>No Rig is connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig does not support Morse over CAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send Text to Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot set Keyer Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot stop Text Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyer is not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig is not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWConsoleWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Keyer Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N/A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> WPM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echoed text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;CW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text to send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch between sending &lt;b&gt;words&lt;/b&gt; individually (separated by spaces)&lt;br&gt; and sending the entire text as a &lt;b&gt;whole&lt;/b&gt; (separated by a new line).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Immediately stop CW sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Sent and Echo Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HaltCW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Console - Halt Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig must be connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the CW keyer profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the CW shortcut profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the send mode</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWDaemonKey</name>
    <message>
        <source>Cannot send Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot set Keyer Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot stop Text Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyer is not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWFldigiKey</name>
    <message>
        <source>Connected device is not FLDigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send Text to FLDigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send the Clear command to FLDigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send the TX command to FLDigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send the Text command to FLDigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send the Stop command to FLDigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send the Abort command to FLDigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot receive data from FLDigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLDigi connection timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLDigi connection error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLDigi command error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyer is not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWKeyer</name>
    <message>
        <source>No CW Keyer Profile selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialization Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open the Keyer connection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CWWinKey</name>
    <message>
        <source>%1 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected device is not WinKey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send Text to Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot stop Text Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Communication Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot set Keyer Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyer is not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CabrilloExportDialog</name>
    <message>
        <source>&amp;Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cabrillo Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format Template:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Filter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date/Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operators:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assisted:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmitter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overlay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmitter ID:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Additional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max 6 lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Club:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soapbox:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off-Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs: ---</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cabrillo Files (*.log);;CBR Files (*.cbr);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO(s): %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs: ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a contest template.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select an output file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No callsign available. Check your filters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to prepare export query.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to query QSOs for export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file %1 for writing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting Cabrillo...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write to the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Exported %n QSO(s) to Cabrillo file.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Station &amp;&amp; Categories</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CabrilloFormat</name>
    <message>
        <source>Single Operator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multi Operator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non-Assisted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assisted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2m (144 MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.25m (222 MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>70cm (432 MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>33cm (902 MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>23cm (1.2 GHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VHF 3-Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VHF FM Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QRP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rover Limited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rover Unlimited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expedition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>School</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distributed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SWL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6 Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24 Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rookie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TB Wires</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Novice/Tech</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Over 50</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text (left-aligned)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency (kHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time (HHMM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date (YYYY-MM-DD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RST Short (drop last digit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uppercase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode (Cabrillo)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero-Padded Nr.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmitter ID</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CabrilloTemplateDialog</name>
    <message>
        <source>Tuvo Cabrillo Template (*.tct)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cabrillo Template Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy existing template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO Line Columns:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seq.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formatter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest name as required by the rules. It is possible to enter a custom string if it is not included in the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove selected line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete template &apos;%1&apos;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid template file: missing name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid template file: %1 columns (at most %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start database transaction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save template &apos;%1&apos;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save the templates: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CallbookManager</name>
    <message>
        <source>The secondary callbook will be used</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VHCNET Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat Room</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VHCNET Chat is not configured properly.&lt;p&gt; Please, use &lt;b&gt;Settings&lt;/b&gt; dialog to configure it.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckBoxDelegate</name>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClockWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunrise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N/A</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CloudlogUploader</name>
    <message>
        <source>Operation canceled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid API Key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClubLogUploader</name>
    <message>
        <source>registered e-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>upload callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>application key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clublog Operation for Callsign %1 failed.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not set: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is a web page, not Club Log&apos;s answer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColumnSettingDialog</name>
    <message>
        <source>Column Visibility Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL &amp;&amp; Callbooks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conditionals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Others</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColumnSettingGenericDialog</name>
    <message>
        <source>Unselect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColumnSettingSimpleDialog</name>
    <message>
        <source>Column Visibility Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CredentialStore</name>
    <message>
        <source>Cannot get a password for %1 from the Credential Store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save a password for %1 to the Credential Store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No credential store is available</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DBSchemaMigration</name>
    <message>
        <source>DXCC Entities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clublog CTY.XML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sats Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOTA Summits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WWFF Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOTA Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POTA Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Membership Directory Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List of Values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Update Failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DBStrings</name>
    <message>
        <source>CW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PHONE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DIGITAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ABU AIL IS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AFGHANISTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AGALEGA &amp; ST BRANDON ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALAND ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALASKA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALBANIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALDABRA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALGERIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AMERICAN SAMOA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AMSTERDAM &amp; ST PAUL ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANDAMAN &amp; NICOBAR ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANDORRA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANGOLA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANGUILLA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANNOBON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANTARCTICA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANTIGUA &amp; BARBUDA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARGENTINA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARMENIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARUBA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ASCENSION ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ASIATIC RUSSIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUSTRAL ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUSTRALIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUSTRIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AVES ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AZERBAIJAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AZORES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abu Ail Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Afghanistan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>African Italy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Agalega &amp; St. Brandon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Agalega &amp; St. Brandon Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aland Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aland Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alaska</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Albania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aldabra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Algeria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>American Samoa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amsterdam &amp; St. Paul Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Andaman &amp; Nicobar Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Andorra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angola</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anguilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annobon I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annobon Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antarctica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antigua &amp; Barbuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Argentina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Armenia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aruba</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ascension I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ascension Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asiatic Russia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asiatic Turkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Austral I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Austral Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Australia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Austria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aves I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aves Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Azerbaijan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Azores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BAHAMAS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BAHRAIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BAJO NUEVO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BAKER HOWLAND ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BALEARIC ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BANABA ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BANGLADESH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BARBADOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BELARUS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BELGIUM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BELIZE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BENIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BERMUDA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BHUTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BLENHEIM REEF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BOLIVIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BONAIRE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BONAIRE, CURACAO (NETH ANTILLES)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BOSNIA-HERZEGOVINA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BOTSWANA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BOUVET ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRAZIL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRITISH NORTH BORNEO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRITISH SOMALILAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRITISH VIRGIN ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRUNEI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BULGARIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BURKINA FASO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BURUNDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bahamas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bahrain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bajo Nuevo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baker &amp; Howland Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baker &amp; Howland Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balearic Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balearic Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banaba I. (Ocean I.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banaba Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bangladesh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barbados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bear Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belarus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belgium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bermuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bhutan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blenheim Reef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bolivia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bonaire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bonaire, Curacao</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bosnia-Herzegovina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Botswana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bouvet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>British North Borneo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>British Somaliland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>British Virgin Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>British Virgin Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brunei Darussalam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulgaria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Burkina Faso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Burundi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C. Kiribati (British Phoenix Is.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAMBODIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAMEROON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANADA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANAL ZONE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANARY ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAPE VERDE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAYMAN ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CELEBE &amp; MOLUCCA ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CENTRAL AFRICAN REPUBLIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CENTRAL KIRIBATI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CEUTA &amp; MELILLA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHAGOS ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHATHAM ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHESTERFIELD ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHINA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CHRISTMAS ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLIPPERTON ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COCOS (KEELING) ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COCOS ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COLOMBIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COMORO ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COMOROS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONWAY REEF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CORSICA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COSTA RICA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COTE D&apos;IVOIRE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRETE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CROATIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CROZET ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUBA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CURACAO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CYPRUS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CZECH REPUBLIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CZECHOSLOVAKIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cambodia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cameroon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canal Zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canary Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canary Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cape Verde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cayman Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cayman Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Celebe &amp; Molucca Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central African Republic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central Kiribati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ceuta &amp; Melilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chagos Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chagos Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chatham Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chatham Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chesterfield Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chesterfield Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>China</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Christmas I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Christmas Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipperton I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipperton Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cocos (Keeling) Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cocos (Keeling) Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cocos I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cocos Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colombia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comoros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conway Reef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corsica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Costa Rica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cote d&apos;Ivoire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Croatia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crozet I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crozet Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cuba</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curacao</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyprus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czech Republic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czechoslovakia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAMAO, DIU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEM. REP. OF THE CONGO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DENMARK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DESECHEO ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DESROCHES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DJIBOUTI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DODECANESE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOMINICA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOMINICAN REPUBLIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DPR of Korea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DPRK (NORTH KOREA)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DUCIE ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Damao, Diu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dem. Rep. of the Congo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Democratic People&apos;s Rep. of Korea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Democratic Republic of the Congo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Denmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desecheo I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desecheo Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desroches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Djibouti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dodecanese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dominica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dominican Republic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ducie I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ducie Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E. Kiribati (Line Is.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EAST MALAYSIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EASTER ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EASTERN KIRIBATI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ECUADOR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EGYPT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EL SALVADOR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ENGLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EQUATORIAL GUINEA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERITREA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ESTONIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ETHIOPIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EUROPEAN RUSSIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>East Malaysia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Easter I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Easter Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eastern Kiribati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ecuador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Egypt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El Salvador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>England</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equatorial Guinea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eritrea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estonia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ethiopia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>European Russia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>European Turkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FALKLAND ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FAROE ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FARQUHAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FEDERAL REPUBLIC OF GERMANY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FERNANDO DE NORONHA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FIJI ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FINLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FRANCE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FRANZ JOSEF LAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FRENCH EQUATORIAL AFRICA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FRENCH GUIANA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FRENCH INDIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FRENCH INDO-CHINA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FRENCH POLYNESIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FRENCH WEST AFRICA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falkland Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falkland Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faroe Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faroe Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farquhar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fed. Rep. of Germany</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Federal Republic of Germany</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fernando de Noronha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fiji</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>France</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Franz Josef Land</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French Equatorial Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French Guiana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French India</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French Indo-China</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French Polynesia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French West Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GABON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GALAPAGOS ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GEORGIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GERMAN DEMOCRATIC REPUBLIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GERMANY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GEYSER REEF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GHANA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GIBRALTAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GLORIOSO ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GOA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GOLD COAST TOGOLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GREECE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GREENLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GRENADA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GUADELOUPE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GUAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GUANTANAMO BAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GUATEMALA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GUERNSEY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GUINEA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GUINEA-BISSAU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GUYANA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gabon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Galapagos Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Galapagos Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Georgia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>German Democratic Republic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Germany</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geyser Reef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ghana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gibraltar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glorioso Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glorioso Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gold Coast, Togoland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greece</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greenland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grenada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guadeloupe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guantanamo Bay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guatemala</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guernsey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guinea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guinea-Bissau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guyana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HAITI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HAWAII</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEARD ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HONDURAS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HONG KONG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HUNGARY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Haiti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hawaii</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heard I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heard Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Honduras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hong Kong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hungary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ICELAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IFNI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INDIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INDONESIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IRAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IRAQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IRELAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISLE OF MAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISRAEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITALIAN SOMALI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITALY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITU HQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iceland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ifni</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>India</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indonesia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iran</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iraq</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ireland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Isle of Man</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Israel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italian Somaliland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JAMAICA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JAN MAYEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JAPAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JAVA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JERSEY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JOHNSTON ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JORDAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JUAN DE NOVA, EUROPA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JUAN FERNANDEZ ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jamaica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jan Mayen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Java</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jersey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Johnston I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Johnston Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jordan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Juan Fernandez Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Juan Fernandez Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Juan de Nova &amp; Europa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Juan de Nova, Europa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KALININGRAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KAMARAN ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KARELO-FINN REP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KAZAKHSTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KENYA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KERGUELEN ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KERMADEC ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KINGDOM OF ESWATINI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KINGMAN REEF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KURE ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KURIA MURIA ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KUWAIT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KUWAIT/SAUDI ARABIA NEUT. ZONE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KYRGYZSTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kaliningrad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamaran Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Karelo-Finnish Republic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kazakhstan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kenya</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kerguelen Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kerguelen Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kermadec Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kermadec Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kingdom of Eswatini</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kingman Reef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kure I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kure Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kuria Muria I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kuwait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kuwait/saudi Arabia Neutral Zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kyrgyzstan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAKSHADWEEP ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LATVIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LEBANON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LESOTHO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LIBERIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LIBYA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LIECHTENSTEIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LITHUANIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LORD HOWE ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUXEMBOURG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lakshadweep Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lakshadweep Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latvia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lebanon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lesotho</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liberia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Libya</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liechtenstein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lithuania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lord Howe I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lord Howe Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Luxembourg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MACAO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MACQUARIE ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MADAGASCAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MADEIRA ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MALAWI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MALAYA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MALDIVES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MALI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MALPELO ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MALTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MALYJ VYSOTSKIJ ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MANCHURIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MARIANA ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MARKET REEF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MARQUESAS ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MARSHALL ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MARTINIQUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAURITANIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAURITIUS ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAYOTTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MELLISH REEF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MEXICO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MICRONESIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDWAY ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MINAMI TORISHIMA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MINERVA REEF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOLDOVA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MONACO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MONGOLIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MONTENEGRO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MONTSERRAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOROCCO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOUNT ATHOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOZAMBIQUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MYANMAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macao</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macquarie I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macquarie Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Madagascar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Madeira Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Madeira Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malawi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malaya</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maldives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mali</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malpelo I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malpelo Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malyj Vysotskij I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manchuria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mariana Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mariana Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Market Reef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marquesas Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marquesas Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marshall Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marshall Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Martinique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mauritania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mauritius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mayotte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mellish Reef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mexico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Micronesia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Midway I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Midway Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minami Torishima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minerva Reef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moldova</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monaco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mongolia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Montenegro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Montserrat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morocco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mount Athos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mozambique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Myanmar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N.Z. Subantarctic Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAMIBIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAURU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAVASSA ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEPAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NETHERLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NETHERLANDS BORNEO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NETHERLANDS NEW GUINEA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEW CALEDONIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEW ZEALAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEW ZEALAND SUBANTARCTIC ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEWFOUNDLAND LABRADOR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NICARAGUA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NIGER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NIGERIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NIUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NORFOLK ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NORTH COOK ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NORTH MACEDONIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NORTHERN IRELAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NORWAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Namibia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nauru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navassa I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navassa Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nepal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Netherlands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Netherlands Borneo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Netherlands New Guinea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Caledonia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Zealand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Zealand Subantarctic Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Newfoundland, Labrador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicaragua</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nigeria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norfolk I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norfolk Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>North Cook Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>North Cook Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>North Macedonia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>North Macedonia (Republic of)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Northern Ireland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OGASAWARA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OKINAWA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OKINO TORI-SHIMA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OMAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ogasawara</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Okinawa (Ryukyu Is.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Okino Tori-Shima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oman</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PAKISTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PALAU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PALESTINE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PALESTINE (DELETED)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PALMYRA &amp; JARVIS ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PANAMA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PAPUA NEW GUINEA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PAPUA TERR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PARAGUAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PENGUIN ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PEOPLE&apos;S DEM REP OF YEMEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PERU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PETER 1 ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PHILIPPINES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PITCAIRN ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORTUGAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORTUGUESE TIMOR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PRATAS ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PRINCE EDWARD &amp; MARION ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PUERTO RICO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pakistan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palestine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palmyra &amp; Jarvis Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palmyra &amp; Jarvis Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Papua New Guinea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Papua Territory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paraguay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Penguin Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>People&apos;s Democratic Rep. of Yemen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peter 1 I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peter 1 Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Philippines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pitcairn I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pitcairn Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portugal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portuguese Timor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pr. Edward &amp; Marion Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pratas I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pratas Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prince Edward &amp; Marion Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Puerto Rico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QATAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qatar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REPUBLIC OF KOREA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REPUBLIC OF KOSOVO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REPUBLIC OF SOUTH AFRICA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REPUBLIC OF SOUTH SUDAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REPUBLIC OF THE CONGO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REUNION ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REVILLAGIGEDO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RODRIGUEZ ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ROMANIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ROTUMA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RUANDA-URUNDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RWANDA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Republic of Korea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Republic of Kosovo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Republic of South Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Republic of South Sudan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Republic of the Congo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reunion I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reunion Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revillagigedo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rodrigues I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rodriguez Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Romania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotuma I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotuma Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ruanda-Urundi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rwanda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SABA &amp; ST EUSTATIUS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SABLE ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAINT BARTHELEMY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAINT HELENA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAINT KITTS &amp; NEVIS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAINT LUCIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAINT MARTIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAINT PAUL ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAINT PETER AND PAUL ROCKS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAINT PIERRE &amp; MIQUELON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAINT VINCENT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAMOA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAN ANDRES ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAN FELIX ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAN MARINO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAO TOME &amp; PRINCIPE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SARAWAK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SARDINIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAUDI ARABIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAUDI ARABIA/IRAQ NEUT ZONE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCARBOROUGH REEF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCOTLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SENEGAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SERBIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SERRANA BANK &amp; RONCADOR CAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SEYCHELLES ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIERRA LEONE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIKKIM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SINGAPORE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SINT MAARTEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SINT MAARTEN, SABA, ST EUSTATIUS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SLOVAK REPUBLIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SLOVENIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOLOMON ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOMALIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOUTH COOK ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOUTH GEORGIA ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOUTH ORKNEY ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOUTH SANDWICH ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOUTH SHETLAND ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOUTHERN SUDAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOV MILITARY ORDER OF MALTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPAIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPRATLY ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SRI LANKA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SUDAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SUMATRA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SURINAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SVALBARD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SWAINS ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SWAN ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SWEDEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SWITZERLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SYRIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saba &amp; St. Eustatius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sable I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sable Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saint Barthelemy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saint Martin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Samoa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>San Andres &amp; Providencia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>San Felix &amp; San Ambrosio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>San Marino</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sao Tome &amp; Principe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sarawak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sardinia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saudi Arabia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saudi Arabia/iraq Neutral Zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scarborough Reef</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scotland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Senegal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serbia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serrana Bank &amp; Roncador Cay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seychelles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shetland Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sicily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sierra Leone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sikkim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Singapore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sint Maarten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slovak Republic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slovenia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solomon Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solomon Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Somalia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Cook Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Cook Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Georgia I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Georgia Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Orkney Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Orkney Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Sandwich Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Sandwich Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Shetland Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Shetland Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Sudan (Republic of)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Southern Sudan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sov Mil Order of Malta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sovereign Military Order of Malta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spratly Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spratly Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sri Lanka</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Barthelemy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Helena</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Kitts &amp; Nevis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Lucia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Maarten, Saba, St. Eustatius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Martin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Paul I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Paul Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Peter &amp; St. Paul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Peter &amp; St. Paul Rocks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Pierre &amp; Miquelon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St. Vincent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sudan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sumatra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suriname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Svalbard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swains I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swains Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swan Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sweden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switzerland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TAIWAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TAJIKISTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TANGIER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TANZANIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TEMOTU PROVINCE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TERR NEW GUINEA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>THAILAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>THE GAMBIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIBET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIMOR-LESTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOGO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOKELAU ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TONGA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TRIESTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TRINDADE &amp; MARTIM VAZ ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TRINIDAD &amp; TOBAGO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TRISTAN DA CUNHA &amp; GOUGH ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TROMELIN ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TUNISIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TURKEY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TURKMENISTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TURKS &amp; CAICOS ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TUVALU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taiwan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tajikistan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tangier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tanzania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temotu Province</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Territory of New Guinea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thailand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Gambia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tibet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timor - Leste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timor-Leste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Togo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tokelau Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tokelau Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonga</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trieste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trindade &amp; Martim Vaz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trindade &amp; Martim Vaz Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trinidad &amp; Tobago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tristan da Cunha &amp; Gough I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tristan da Cunha &amp; Gough Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tromelin I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tromelin Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tunisia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkmenistan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turks &amp; Caicos Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turks &amp; Caicos Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvalu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UGANDA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UK BASES ON CYPRUS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UK Base Areas on Cyprus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UK Sovereign Base Areas On Cyprus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UKRAINE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UNITED ARAB EMIRATES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UNITED NATIONS HQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UNITED STATES OF AMERICA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URUGUAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>US VIRGIN ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>US Virgin Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UZBEKISTAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uganda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ukraine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>United Arab Emirates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>United Nations HQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>United States</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>United States of America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uruguay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uzbekistan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VANUATU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VATICAN CITY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VENEZUELA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VIET NAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vanuatu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vatican</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vatican City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Venezuela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vienna Intl Ctr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viet Nam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vietnam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virgin Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W. Kiribati (Gilbert Is.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAKE ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WALES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WALLIS &amp; FUTUNA ISLANDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WALVIS BAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WEST MALAYSIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WESTERN KIRIBATI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WESTERN SAHARA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WILLIS ISLAND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wake I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wake Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wales</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallis &amp; Futuna Is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallis &amp; Futuna Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Walvis Bay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>West Malaysia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Western Kiribati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Western Sahara</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Willis I.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Willis Island</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YEMEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YEMEN ARAB REPUBLIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yemen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yemen Arab Republic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZAMBIA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZANZIBAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZIMBABWE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zambia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zanzibar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zimbabwe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DXCCSubmissionDialog</name>
    <message>
        <source>No User Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any Band (Entity Level)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5-Band DXCC (80/40/20/15/10m)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All DXCC Bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Band Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXCC Submission List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My DXCC Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Yet Submitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submitted (Not Granted)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already Granted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band Scope</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5-Band DXCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select 5-Band DXCC preset bands (80/40/20/15/10m)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select all DXCC-eligible bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select options above and the list will update automatically.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the contacts listed above to an ADIF file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Granted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>any band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5-band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 selected band(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No contacts match the selected criteria.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 %3 — DXCC %4 / %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>band-slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export ADIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No contacts to export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to retrieve contact records.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export DXCC Submission List as ADIF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Data</name>
    <message>
        <source>Aircraft Scatter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aurora-E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aurora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back scatter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EchoLink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Earth-Moon-Earth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sporadic E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2 Reflection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field Aligned Irregularities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ground Wave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet-assisted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ionoscatter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IRLP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line of Sight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meteor scatter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terrestrial or atmospheric repeater or transponder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rain scatter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satellite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trans-equatorial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tropospheric ducting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bureau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Electronic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grayline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Short Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Long Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Heard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncertain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Straight Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sideswiper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mechanical semi-automatic keyer or Bug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mechanical fully-automatic keyer or Bug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single Paddle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dual Paddle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer Driven</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed (AG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed (no AG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Band&amp;Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevToolsDialog</name>
    <message>
        <source>Developer Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging Rules:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. tuvo.ui.*.runtime=true</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generate Debug File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open SQL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save SQL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run SQL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter SQL query here... Ctrl+Return = run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written completely.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TXT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 row(s) shown (truncated at %2) in %3 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 row(s) returned in %2 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No results to export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file for writing:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the file:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported %1 row(s) to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV Files (*.csv);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADIF Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADIF export requires the query to include the contacts &apos;id&apos; column.

Example:
  SELECT id, callsign FROM contacts WHERE ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No valid contact IDs found in the result set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to retrieve contact records:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No matching contacts found in the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open SQL Query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL Files (*.sql);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save SQL Query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save file:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query saved to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging rules cleared (defaults)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging rules applied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File logging is disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Debug Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No debug log file is currently being written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Files (*.log);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to copy the debug log file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug log saved to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read-only: the statements run on a read-only connection and cannot change the log.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DownloadQSLDialog</name>
    <message>
        <source>&amp;Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW is not configured properly.&lt;p&gt; Please, use &lt;b&gt;Settings&lt;/b&gt; dialog to configure it.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL is not configured properly.&lt;p&gt; Please, use &lt;b&gt;Settings&lt;/b&gt; dialog to configure it.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download QSLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLs Since</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs Since</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL QTH Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No service selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing %1 QSLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 update failed: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DxFilterDialog</name>
    <message>
        <source>DX Cluster Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FTx (FT8/FT4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antarctica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>North America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oceania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extended Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spotter Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not show the following spots when they have the same Callsign and their time difference is lower than Time Diff and their frequency difference is lower than Freq Diff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spots Dedup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time difference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency difference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>± </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Club List is enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the DX filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DxTableModel</name>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spotter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spotter Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DxWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert a &lt;b&gt;hostname:port&lt;/b&gt; of DXC Server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WCY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WWV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15-min Trend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full-text search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send DX Cluster Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter DXC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spot Last QSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send last QSO spot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show HF Stats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show VHF Stats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show WCY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show WWV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column Visibility...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which columns should be displayed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect on startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic connection after start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXC - Delete Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Spots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spots are not cleared when connecting to a new DX Cluster.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXC - Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXC Server Name Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXC Server address must be in format&lt;p&gt;&lt;b&gt;[username@]hostname:port&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Cluster Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Cluster is temporarily unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot connect to DXC Server &lt;p&gt;Reason &lt;b&gt;: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host closed the connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXC Server Connection Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXC Server Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An invalid callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Cluster Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security Notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password can be sent via an unsecured channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[The line above was longer than %1 bytes: the rest of it was dropped.]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect on Startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the DX cluster servers</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DxccTableModel</name>
    <message>
        <source>Worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DxccTableWidget</name>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EQSLQSLDownloader</name>
    <message>
        <source>Incorrect Password or QTHProfile Id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADIF file not found in eQSL response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect Username or password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save the image to file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EQSLUploader</name>
    <message>
        <source>Unknown Reply from eQSL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditActivitiesDialog</name>
    <message>
        <source>Edit Activities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the activities</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>&amp;Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Selected QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select one of the pre-defined sets of columns or define your own set of columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit current set of columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark exported QSOs As Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export only QSOs that match the active filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export only QSOs that match the selected date range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export only QSOs that match the selected My Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export only QSOs that match the selected My Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export QSOs that match the selected user QSO Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export only QSOs that match the selected QSL Send Via value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Send via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include Sent Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include unusual QSO Sent statuses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Under normal circumstances this status means &lt;b&gt;%1&lt;/b&gt;.&lt;br/&gt;However, it may sometimes be wanted to ignore this setting when sending a QSL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Ignore&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Ignore/Invalid&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;No&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;do not send&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend already sent QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL-specific</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export only QSOs matching this station profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filename is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write to the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown log format %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot mark exported QSOs as Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Exported %n contact(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Tuvo Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the column set</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportPasswordDialog</name>
    <message>
        <source>Pack Data &amp; Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a password to encrypt stored credentials.
The password will be needed to restore them later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Random</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete passwords from Credential Store after export</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExternalContactStore</name>
    <message>
        <source>An import holds the log.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FldigiTCPServer</name>
    <message>
        <source>Cannot listen on %1 port %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FlrigRigDrv</name>
    <message>
        <source>Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLRig response timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenericQSLDownloader</name>
    <message>
        <source>Cannot write the download to a temporary file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open temporary file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 did not answer with a report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 did not answer with a report: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report of %1 ends before its end mark; nothing of it was merged</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenericRigDrv</name>
    <message>
        <source>Initialization Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported Rig Driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot set PTT Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot set PTT Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot set CIV Addr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot set auto_power_on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig Open Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DTR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Frequency Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get PTT Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Mode Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get VFO Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Split Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get TX Frequency Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get PWR Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get PWR (power2mw) Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get RIT Function Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get RIT Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get XIT Function Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get XIT Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get KeySpeed Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Frequency Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set TX Frequency Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Mode Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set PTT Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Split Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set KeySpeed Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot sent Morse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot stop Morse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HRDLogUploader</name>
    <message>
        <source>Response message malformed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is not HRDLog&apos;s answer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HamQTHCallbook</name>
    <message>
        <source>HamQTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The login answer holds no session id</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HamlibRotDrv</name>
    <message>
        <source>Initialization Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot Open Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Position Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Position Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportDialog</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Queued&lt;/b&gt; (ready), &lt;b&gt;No&lt;/b&gt; (do not send), &lt;b&gt;Ignore&lt;/b&gt; (do not track), &lt;b&gt;Requested&lt;/b&gt; (requested), &lt;b&gt;Yes&lt;/b&gt; (already sent).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used only for missing QSL_SENT, LOTW_QSL_SENT, EQSL_QSL_SENT, and DCL_QSL_SENT fields where default is &quot;N&quot;; otherwise, the value from the input is used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import all or only QSOs from the given period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The value is used when an input record does not contain the ADIF value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Values are used only for fields that are missing in the import file. Existing values are preserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;⚠ Missing QSL Sent fields are set to &lt;b&gt;&quot;N&quot;&lt;/b&gt; (do not send) by default in ADIF.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Sent status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used only when the imported ADIF record does not contain the selected field. Explicit ADIF values are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default value for missing QSL_SENT.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default value for missing LOTW_QSL_SENT. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default value for missing EQSL_QSL_SENT. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default value for missing DCL_QSL_SENT. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper QSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If DXCC is missing in the imported record, it will be resolved from the callsign.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill missing DXCC Entity Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued (ready to send)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignored (do not track)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requested (requested again)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes (already sent)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The values below will be used when an input record does not contain the ADIF values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filename is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open the file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown log format %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No contact could be read from the file as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Details...</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>&lt;b&gt;Imported&lt;/b&gt;: %n contact(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>&lt;b&gt;Warning(s)&lt;/b&gt;: %n</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>&lt;b&gt;Error(s)&lt;/b&gt;: %n</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>In-Log QSO:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate QSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Do you want to import duplicate QSO?&lt;/p&gt;%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save the details to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Import Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported file</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Imported: %n contact(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Warning(s): %n</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Error(s): %n</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InputPasswordDialog</name>
    <message>
        <source>Remember Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password will be stored in the Credential Store.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeySequenceEdit</name>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LOVDownloader</name>
    <message>
        <source>The new list was refused: it is incomplete or corrupt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new list was refused: it was cut short (it does not end with a line end).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new list was refused: it has %1 lines against %2 rows in use. The list in use is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new list was refused: it holds no rows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new list was refused: it holds %1 rows against %2 in use. The list in use is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new list was refused: it lacks %1 of the %2 entities in use. The list in use is kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoadDatabaseDialog</name>
    <message>
        <source>Unpack Data &amp; Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;⚠ &lt;span style=&quot; font-weight:700;&quot;&gt;Current database will be DELETED!&lt;/span&gt;&lt;br/&gt;⚠ &lt;span style=&quot; font-weight:700;&quot;&gt;All stored passwords will be DELETED!&lt;/span&gt;&lt;br/&gt;⚠ &lt;span style=&quot; font-weight:700;&quot;&gt;The application will restart after loading&lt;/span&gt;.&lt;/p&gt;&lt;p&gt;To preserve data, use Pack Data &amp;amp; Settings or Export QSOs first.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status: No file selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrypt Credentials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter password to decrypt credentials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load &amp;&amp; Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Database File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Database Export (*.dbe);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create temporary file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decompressing database...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot decompress database file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valid database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Different platform</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No encrypted credentials in database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password required to import credentials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogDatabase</name>
    <message>
        <source>The log %1 cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQLite must write its journal files in the folder %1, which this account cannot write. Make the folder writable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The schema version of the log %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log %1 has schema version %2, written by a newer Tuvo; this one knows versions up to %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log %1 is read-only and has schema version %2; this Tuvo needs version %3, which it cannot write into a read-only log.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogFormat</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field &quot;%1&quot; has no length; it was read empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field &quot;%1&quot; has the length &quot;%2&quot;, which is not a number of characters; it was read empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The input ends inside a record: %n field(s) without &lt;EOR&gt; were not read</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Field &quot;%1&quot; has a length that does not fit its value; the value was read up to the next field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Field &quot;%1&quot; has the length %2, but the input ends after %3 characters: the rest of the input (%4, holding %n record end(s)) was skipped as its value</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Field &quot;%1&quot; has the length %2, but the input ends after %3 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field &quot;%1&quot; is not UTF-8 as the file says it is; it was read as Latin-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text outside any field was skipped: &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot prepare the duplicate search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot begin a transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot insert to database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the database rolled the import back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the base callsigns of the contacts could not be stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot commit to database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing was imported: the import was rolled back, and the log is as it was before it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The country list is empty: it could not be downloaded, and the import needs it to find the DXCC entity of each contact.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n contact(s) without a DXCC entity number were not imported; import the file again once the list has been downloaded.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n contact(s) were imported without the details of their DXCC entities.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>… and %L1 more like this</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The frequency %1 was read as Hz and stored as %2 MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A minimal set of fields not present (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside the selected Date Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXCC Info is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot find My DXCC Entity Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no Station Callsign present</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown column in the list of exported fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot select the contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export was cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the exported file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXCC State:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing QSO_DATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing CREDIT_GRANTED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing CALL/DXCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no matching QSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot update QSO %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>matched QSO:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>credit_granted:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its value holds markup characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the field %1 was not stored: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field &quot;%1&quot; is not UTF-8; it was read as Latin-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the user filter %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The frequency %1 MHz lies in no band; the contact is kept without a band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the import</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogWriteTransaction</name>
    <message>
        <source>another program holds the log for writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the log refused a write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the log file is read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of this program is still writing to the log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another change</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogbookModel</name>
    <message>
        <source>QSO ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSTs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSTr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QTH (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CQZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>County</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLr Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLs Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTWr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTWr Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTWs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTWs Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX PWR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Additional Fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Age</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A-Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antenna Az</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antenna El</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signal Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARRL Section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Award Submitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Award Granted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band RX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ClubLog Upload Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ClubLog Upload State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contacted Operator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit Submitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit Granted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Owner Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSLr Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSLs Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSLr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FISTS Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FISTS CC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EME Init</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency RX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guest Operator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HRDLog Upload Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HRDLog Upload Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOTA Island ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K-Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Bursts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MS Shower Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Antenna (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My City (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My County</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Country (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My CQZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My DXCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My FISTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My IOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My IOTA Island ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My ITU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Latitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Longitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Name (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Postal Code (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Postal Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Rig (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Special Interest Activity (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Special Interest Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Spec. Interes Activity Info (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Spec. Interest Activity Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My SOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Street</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My USA-CA Counties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My VUCC Grids</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#MS Bursts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#MS Pings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest Precedence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Propagation Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public Encryption Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QRZ Upload Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QRZ Upload Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLs Message (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLs Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLr Via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLs Via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO Random</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RcvPWR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAT Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAT Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solar Flux</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG Info (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Silent Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SKCC Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RcvNr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RcvExch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging Station Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SentNr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SentExch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SWL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ten-Ten Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UKSMG Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USA-CA Counties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VE Prov</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VUCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My ARRL Section</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My WWFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WWFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare Extended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HamlogEU Upload Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HamlogEU Upload Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HamQTH Upload Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HamQTH Upload Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Altitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Gridsquare Extended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My POTA Ref</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>County Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCLr Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCLs Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCLr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Key Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Key Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My County Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My DARC DOK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My CW Key Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My CW Key Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QRZ Download Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QRZ Download Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLr Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL AG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode: %1
Submode: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RST Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RST Rcvd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode/Submode</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogbookWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logbook - Delete QSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lookup on Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update from Callbook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Missing Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark QSL RCVD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark QSL Requested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logbook - Edit Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column Visibility </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which columns should be displayed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export selected QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send DX Spot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logbook - Send DX Spot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WWFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Count: %n</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By updating, all selected rows will be affected.&lt;br&gt;The value currently edited in the column will be applied to all selected rows.&lt;br&gt;&lt;br&gt;Do you want to edit them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected contacts?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clublog&apos;s &lt;b&gt;Immediately Send&lt;/b&gt; supports only one-by-one deletion&lt;br&gt;&lt;br&gt;Do you want to continue despite the fact&lt;br&gt;that the DELETE operation will not be sent to Clublog?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading eQSL Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL Download Image failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No User Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Clubs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each batch supports up to 100 QSOs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs Update Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callbook login failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callbook error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No callbook is set up, or it refused the login. Choose HamQTH or QRZ.com as the primary callbook and enter its user name and password in File &gt; Settings, on the page Callbook, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n selected contact(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>the log refused the contact with %1 at %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n contact(s) could not be deleted: %1.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was deleted. Delete them again once the cause is gone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the callbook data of %1 and of the contacts after it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LotwDXCCCreditDownloader</name>
    <message>
        <source>LoTW is not configured properly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect login or password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW returned a non-ADIF response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incomplete LoTW DXCC credit response</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LotwQSLDownloader</name>
    <message>
        <source>Incorrect login or password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LotwUploader</name>
    <message>
        <source>TQSL not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload cancelled by user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload rejected by LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected response from TQSL server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL utility error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSLlib error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open input file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open output file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All QSOs were duplicates or out of date range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some QSOs were duplicates or out of date range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command syntax error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW Connection error (no network or LoTW is unreachable)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected Error from TQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL crashed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL did not finish within %1 minutes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Logbook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dupe Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linking Exchange With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Se&amp;rvice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Equipment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Cluster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WSJTX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bandmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pack Data &amp;&amp; Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpack Data &amp;&amp; Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application - Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO &amp;Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Manual Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch New Contact dialog to the manually entry mode&lt;br/&gt;(time, freq, profiles etc. are not taken from their common sources)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Awards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXCC &amp;Submission List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generate a list of contacts to submit for ARRL DXCC award credit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;tatistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL &amp;Gallery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print QS&amp;L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each Band &amp;&amp; Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Cabrillo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service - Upload QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download QSLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service - Download QSLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download LoTW DXCC Credits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service - Download LoTW DXCC Credits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect R&amp;ig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect &amp;CW Keyer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect R&amp;otator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wsjtx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Wiki</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report &amp;Bug...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mailing List...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Developer Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run custom read-only SQL queries against the logbook database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New QSO - Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New QSO - Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logbook - Search Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New QSO - Add text from Callsign field to Bandmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig - Band Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig - Band Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New QSO - Use Callsign from the Whisperer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Console - Key Speed Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Console - Key Speed Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Console - Profile Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Console - Profile Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig - PTT On/Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme: Native</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme: Tuvo Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme: Tuvo Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Arrangement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown DXCC Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enabled for non-Fusion style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press to tune the alert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fldigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>op: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Rig Error:&lt;/b&gt; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Rotator Error:&lt;/b&gt; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;CW Keyer Error:&lt;/b&gt; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N/A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bandmap %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup ADI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 link: cannot listen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contacts from %1 cannot reach this log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clublog Immediately Upload Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to remove the Contest filter %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW is not configured properly.&lt;p&gt;Please, use &lt;b&gt;Settings&lt;/b&gt; dialog to configure it.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot load local DXCC entities from the logbook: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot determine a local DXCC entity from logbook contacts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW DXCC Credits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the local DXCC entity for which LoTW DXCC credits will be downloaded:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading LoTW DXCC credits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing LoTW DXCC credits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW DXCC Credit Import Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW DXCC credit import failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to encrypt credentials.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database files (*.dbe);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create temporary file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to dump the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compressing database...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to compress the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database successfully dumped to
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to prepare database for import.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h1&gt;Tuvo %1&lt;/h1&gt;&lt;p&gt;&amp;copy; 2024-2026 The Tuvo developers&lt;/p&gt;&lt;p&gt;Based on Qt %2&lt;br/&gt;%3&lt;br/&gt;%4&lt;br/&gt;%5&lt;/p&gt;&lt;p&gt;Flags: &lt;a href=&apos;http://www.famfamfam.com/lab/icons/flags/&apos;&gt;famfamfam flag icons&lt;/a&gt; by Mark James&lt;br/&gt;Earth images: &lt;a href=&apos;https://visibleearth.nasa.gov/&apos;&gt;NASA Visible Earth&lt;/a&gt;&lt;br/&gt;Time-zone lookup: &lt;a href=&apos;https://www.npmjs.com/package/geo-tz&apos;&gt;geo-tz&lt;/a&gt;&lt;br/&gt;Time-zone borders: &lt;a href=&apos;https://github.com/evansiroky/timezone-boundary-builder&apos;&gt;timezone-boundary-builder&lt;/a&gt;, &amp;copy; OpenStreetMap contributors&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A New Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version %1 is available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password for %1 cannot be read or stored: no credential store is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Passwords cannot be read or stored.&lt;/b&gt;&lt;p&gt;The system&apos;s credential store (a Secret Service such as GNOME Keyring or KWallet) is not available. Services, callbooks, the DX cluster and the chat that need a password will say so when they are used.&lt;p&gt;Detail: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n contact(s) from other programs (WSJT-X, JTDX or fldigi) could not be stored in the log, nor kept in a file beside it: they are lost if Tuvo quits now.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Keep Tuvo running, and they are stored as soon as the log can be written again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read-only log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log %1 is open read-only: contacts and settings cannot be stored in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bandmap guide of the activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the alert beep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the contest serial numbering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the dupe check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the linked exchange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the contest&apos;s end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The encrypted credentials were not stored in the log: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser could be started for this page. Its address, to open in a browser:

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the contest&apos;s QSO filter %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the CW keyer profile to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the activity to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the arrangement of the activity</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapPageController</name>
    <message>
        <source>Aurora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray-Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IBP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MUF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WSJTX - CQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MembershipQE</name>
    <message>
        <source>Club List Update failed. Cannot remove old records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Club List Update failed. Cannot plan new downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected Club List download. Canceling next downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network error. Cannot download Club List for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected Club List content for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot download Club List for %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Club List for %1 was refused: it was cut short (it does not end with a line end). The members in use are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Club List for %1 could not be stored: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the members in use cannot be counted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Club List for %1 was refused: it is far longer than the club directory announces (%2 lines for %3 members). The members in use are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Club List for %1 was refused: it is far longer than the list in use (%2 lines for %3 members). The members in use are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Club List for %1 was refused: it holds fewer members than the club directory announces (%2 of %3); it may have been cut short. The members in use are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Club List for %1 was refused: it holds far more members than the club directory announces (%2 for %3). The members in use are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Club List for %1 was refused: the club directory announces no count, and the list holds far fewer or far more members than the list in use (%2 against %3). The members in use are kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewContactWidget</name>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;DUPE !!!&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSTs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSTr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>59</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RX: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>80m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lookup the call on the web. The query URL can be changed in Settings -&gt; Callbook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Send Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Yes&lt;/b&gt; - an outgoing QSL card has been sent; the QSO has been uploaded to, and accepted by, the online service&lt;br/&gt;&lt;b&gt;No&lt;/b&gt; - do not send an outgoing QSL card; do not upload the QSO to the online service&lt;br/&gt;&lt;b&gt;Requested&lt;/b&gt; - the contacted station has requested a QSL card; the contacted station has requested the QSO be uploaded to the online service&lt;br/&gt;&lt;b&gt;Queued&lt;/b&gt; - an outgoing QSL card has been selected to be sent; a QSO has been selected to be uploaded to the online service&lt;br/&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Send via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Propagation Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D&amp;X Stats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;DXCC Statistics&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Station Statistics&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M&amp;y Station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My &amp;Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand/Collapse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bureau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Electronic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callbook login failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Entity!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Band!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Mode!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Band &amp; Mode!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Slot!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your callsign is empty. Please, set your Station Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The contact could not be saved. It stays in the form.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The fields &lt;b&gt;%0&lt;/b&gt; will not be saved because the &lt;b&gt;%1&lt;/b&gt; is not filled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callbook search is active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callbook search is inactive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest ID must be filled in to activate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A contact from another program (WSJT-X, JTDX or fldigi) could not be stored in the log:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is kept, with any more that cannot be stored, and written to the log as soon as the log can be written again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The kept contacts cannot be written to %1 either (%2): they are lost if Tuvo ends before the log can be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the station profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the contest&apos;s end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the serial numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the rig profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the antenna profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OmnirigRigDrv</name>
    <message>
        <source>Initialization Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig status changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig is not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OmnirigV2RigDrv</name>
    <message>
        <source>Rig 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig 4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OnlineService</name>
    <message>
        <source>No answer from %1 within %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer of %1 is larger than %2; it was not read to its end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 did not complete its answer within %2 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer from %1 was cut short: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PSTRotDrv</name>
    <message>
        <source>Rot 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot bind a port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot get IP Address for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No IPv4 Address for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation Timeout</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaperQSLDialog</name>
    <message>
        <source>Manage QSL Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available QSLs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the input file from the source folder to the Tuvo Internal QSL Storage folder.&lt;br/&gt;The original file remains unchanged in the source folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import QSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot store the QSL card %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Favorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete QSL?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The temporary folder is not available: the QSL card cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The QSL card name %1 cannot be used as a file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write a copy of the QSL card to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlatformParameterManager</name>
    <message>
        <source>Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig PTT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig rigctld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Keyer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Flatpak internal path)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL Path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlatformSettingsDialog</name>
    <message>
        <source>Platform-specific Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database was exported from a different platform.
Please verify or update the following settings.
You can leave fields empty and configure them later in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PotaAdiFormat</name>
    <message>
        <source>Could not write the file %1 completely: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n contact(s) could not be written to the POTA park files</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The station callsign &quot;%1&quot; or park &quot;%2&quot; cannot name a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every name up to the counter %1 is taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open the file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileChoice</name>
    <message>
        <source>%1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileImageWidget</name>
    <message>
        <source>Profile Image</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileSql</name>
    <message>
        <source>there is no such profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PropConditions</name>
    <message>
        <source>Propagation data not updated: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Tuvo Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Tuvo Critical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>... and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No backup of the log was found in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last good backups are in %1:&lt;br&gt;%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;The log file is damaged.&lt;/b&gt;&lt;p&gt;File: %1&lt;p&gt;SQLite&apos;s check found:&lt;br&gt;%2&lt;p&gt;%3&lt;p&gt;No backup is written or removed while the log is damaged. &lt;i&gt;Open Read-Only&lt;/i&gt; shows the log without writing into the damaged file; &lt;i&gt;Open Anyway&lt;/i&gt; lets you change it. To recover, keep a copy of the damaged file and import the newest backup into a new log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Read-Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo is already running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to process pending database import.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not connect to database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not export a Tuvo database to ADIF as a backup.&lt;p&gt;Try to export your log to ADIF manually</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database migration failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter name is already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule name is already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign Regular Expression is incorrect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment Regular Expression is incorrect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat Error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database was imported successfully, but the passwords packed with it could not be restored (decryption failed or the data is corrupted). The passwords stored on this computer were left as they were; enter any that are missing in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo cannot write into the folder %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo keeps its logs there, and the lock that stops a second copy from starting. Make the folder writable for this account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo cannot open its lock file %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The lock stops a second copy of Tuvo from starting. Make the file readable and writable for this account, or remove it while no copy of Tuvo runs.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Not a valid Tuvo database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database version too new (requires newer Tuvo version)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database is not Tuvo Export file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database file not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backuping Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Migrating Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>km</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>miles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging Station Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My County</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My IOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My SOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Special Interest Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Spec. Interes Activity Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My VUCC Grids</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My WWFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My POTA Ref</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My DARC DOK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My ITU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My CQZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My DXCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Error Detail:&lt;/b&gt; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOTAL Worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOTAL Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worked</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QRZCallbook</name>
    <message>
        <source>QRZ.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The login answer holds no key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QRZUploader</name>
    <message>
        <source>General Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSLCardFile</name>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The QSL card %1 is neither an image nor a PDF document. Open it with its default application anyway?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSLGalleryDialog</name>
    <message>
        <source>QSL Card Gallery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search by callsign...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Filtered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date (Newest)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date (Oldest)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign (A-Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign (Z-A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All QSL Cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n QSL card(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Save QSL Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export QSL Cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) of the export already exist in %1. Overwrite them?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Exported %1 of %2 cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSLImportStatDialog</name>
    <message>
        <source>QSL Import Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloaded:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updated:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unmatched:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New QSLs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updated QSOs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unmatched QSLs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnings (values not stored):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSLPrintLabelDialog</name>
    <message>
        <source>Label Sheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print QSL Labels / Cards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Card Gap:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label X Offset:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Y Offset:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill under label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label Background:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background Image:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Columns:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left Margin:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Margin:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H Spacing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V Spacing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Label Borders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs per Label:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footer Left Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footer Right Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip Label:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sans Font:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mono Font:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;To Radio&quot; Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;To Radio&quot; Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Header Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Header Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band Header Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode Header Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Header Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extra Column:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(DB column name)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extra Column Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No matching QSOs found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page 0 of 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Labels: 0 (0 pages)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs matching this station profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark as Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark printed/exported QSOs as sent?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The QSOs could not be marked as sent; none was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Label Background Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Label Text Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select QSL Card Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.png *.jpg *.jpeg *.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read selected image file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected file is not a valid image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cards: %1 (%2 pages)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Labels: %1 (%2 pages)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs were not marked as sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The labels could not be printed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PDF file %1 could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export QSL Card Images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some image files already exist. Overwrite them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Exported %n QSL card image(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Exported %1 of %2 QSL card images.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the label and card settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSODetailDialog</name>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dd/MM/yyyy HH:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSTs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSTr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RX: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cont</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>County</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Age</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VUCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>two or four adjacent Gridsquares, each four characters long, (ex. EN98,FM08,EM97,FM07)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WWFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the contacted station&apos;s DARC DOK (District Location Code) (ex. A01)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FISTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FISTS CC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SKCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ten-Ten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UKSMG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Propagation Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satellite Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Satellite Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D&amp;X Stats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;DXCC Statistics&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Station Statistics&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M&amp;y Station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sig Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;QSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Yes&lt;/b&gt; - an incoming QSL card has been received; the QSO has been confirmed by the online service&lt;br/&gt;&lt;b&gt;No&lt;/b&gt; - an incoming QSL card has not been received; the QSO has not been confirmed by the online service&lt;br/&gt;&lt;b&gt;Requested&lt;/b&gt; - the logging station has requested a QSL card; the logging station has requested the QSO be uploaded to the online service&lt;br/&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Yes&lt;/b&gt; - an outgoing QSL card has been sent; the QSO has been uploaded to, and accepted by, the online service&lt;br/&gt;&lt;b&gt;No&lt;/b&gt; - do not send an outgoing QSL card; do not upload the QSO to the online service&lt;br/&gt;&lt;b&gt;Requested&lt;/b&gt; - the contacted station has requested a QSL card; the contacted station has requested the QSO be uploaded to the online service&lt;br/&gt;&lt;b&gt;Queued&lt;/b&gt; - an outgoing QSL card has been selected to be sent; a QSO has been selected to be uploaded to the online service&lt;br/&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Sent via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL via</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage QSL Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show QSL Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLs Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLr Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contest ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RcvNr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RcvExch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SendNr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SendExch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Lookup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bureau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Electronic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow marked fields are invalid.&lt;p&gt;Nevertheless, save the changes?&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit QSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save all changes - try to reset all changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Really submit all changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save all changes - internal error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading eQSL Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL Download Image failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Warning: &lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Callsign must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX callsign has an incorrect format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX Frequency or Band must be filled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX Band should be </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RX Band should be </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Grid has an incorrect format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on callsign, DXCC Country is different from the entered value - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on callsign, DXCC Continent is different from the entered value - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on callsign, DXCC ITU is different from the entered value - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on callsign, DXCC CQZ is different from the entered value - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VUCC has an incorrect format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on Frequencies, Sat Mode should be </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sat name must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own Callsign must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own callsign has an incorrect format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own Grid has an incorrect format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own VUCC Grids have an incorrect format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on own callsign, own DXCC ITU is different from the entered value - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on own callsign, own DXCC CQZ is different from the entered value - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on own callsign, own DXCC Country is different from the entered value - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on SOTA Summit, my QTH does not match SOTA Summit Name - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on SOTA Summit, QTH does not match SOTA Summit Name - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on SOTA Summit, my Grid does not match SOTA Grid - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on SOTA Summit, Grid does not match SOTA Grid - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on POTA record, my QTH does not match POTA Name - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on POTA record, QTH does not match POTA Name - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on POTA record, my Grid does not match POTA Grid - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Based on POTA record, Grid does not match POTA Grid - expecting </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW Sent Status to &lt;b&gt;No&lt;/b&gt; does not make any sense if QSL Sent Date is set. Set Date to 1.1.1900 to leave the date field blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date should be present for LoTW Sent Status &lt;b&gt;Yes&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL Sent Status to &lt;b&gt;No&lt;/b&gt; does not make any sense if QSL Sent Date is set. Set Date to 1.1.1900 to leave the date field blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date should be present for eQSL Sent Status &lt;b&gt;Yes&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper Sent Status to &lt;b&gt;No&lt;/b&gt; does not make any sense if QSL Sent Date is set. Set Date to 1.1.1900 to leave the date field blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date should be present for Paper Sent Status &lt;b&gt;Yes&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callbook error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save all changes - %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The changes stay in the window: save them again once the other program has finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing of them was stored: the window shows what the log holds.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSOFilterDetail</name>
    <message>
        <source>QSO Filter Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find QSO which match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All the following conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any of the following conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Equal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greater Than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Less Than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RegExp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the QSO filter %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSOFilterDialog</name>
    <message>
        <source>QSO Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QStyledItemDelegate</name>
    <message>
        <source>Blank</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QTableQSOView</name>
    <message numerus="yes">
        <source>the value of %n contact(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QXmlStream</name>
    <message>
        <source>Encountered incorrectly encoded content.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected character data.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Rig</name>
    <message>
        <source>No Rig Profile selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rigctld Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialization Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open Rig</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RigWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable Split</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PWR: %1W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside Bandmap Guide range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emergency frequency: %1 MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IBP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>International Beacon Project: %1 MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the rig profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RigctldAdvancedDialog</name>
    <message>
        <source>Rigctld Advanced Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rigctld Path:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave empty for auto-detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-detect Rigctld path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rigctld Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Additional Arguments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. -v -v for verbose logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rigctld was not found on this system.
Please install Hamlib or specify the path manually.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Executable (*.exe);;All files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select rigctld executable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RigctldManager</name>
    <message>
        <source>rigctld executable not found. Please install Hamlib or specify the path in Advanced settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The additional rigctld arguments hold an access password (-A or --password), which cannot work: Hamlib&apos;s network rig, through which Tuvo reaches the shared rigctld, cannot send a password, and every user of this computer could read it in the process list. Remove it from the rig profile&apos;s additional rigctld arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hamlib major version mismatch: Tuvo was compiled with Hamlib %1 but rigctld reports version %2.%3.%4. Rig model IDs are incompatible between major versions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port %1 is already in use. Another rigctld or application may be running on this port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rigctld started but not responding on port %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to start rigctld: %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rigctld crashed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rigctld timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read error with rigctld.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write error with rigctld.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown rigctld error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rigctld exited with code %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rigctld exited with code %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Rotator</name>
    <message>
        <source>No Rotator Profile selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialization Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open Rotator</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RotatorWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotator Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Buttons Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Az:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Button Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Button Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO SP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO Short Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO LP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO Long Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click on the map to turn the antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the rotator profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the user buttons profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List of all available Station Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile name that is used as the alias for the Callsign, Gridsquare, Operator name, and QTH (required parameter) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign (Mandatory parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator name (Optional parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign of operator (Optional parameter, if different from station callsign)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>County</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station County Location (Optional parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CQZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station Gridsquare (Mandatory parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QTH Name (Optional parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VUCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VUCC  Grids (Optional parameter). Ex. EN98,FM08,EM97,FM07</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOTA (Optional parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WWFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>World Wide Flora &amp; Fauna (Optional parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG (Optional parameter).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOTA  (Optional parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIG Information (Optional parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antennas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List of all available Antennas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Azimuth Beamwidth </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valid range value is 0° - 100° (0° Unspecified)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unspecified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Azimuth Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Keyers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyer Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List of all available CW Keyers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyer Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap Paddles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paddle Only Sidetone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sidetone Freq:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N/A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> WPM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use COMxx for Window or path to COM port under Unix-like OS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>115200</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>57600</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>38400</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>19200</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9600</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4800</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2400</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1200</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HamLib does not support to change a destination port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Shortcut Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List of all available CW Shortcuts Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Short Desciption of the Button (up to 7 chars)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;DXCALL&gt; = DX Callsign
&lt;NAME&gt; = DX Operator Name
&lt;RST&gt; = Report 599
&lt;RSTN&gt; = Report 5NN
&lt;GREETING&gt; = Greenting GM/GA/GE
&lt;QTH&gt; = QTH
&lt;MYCALL&gt; = My Callsign
&lt;MYNAME&gt; = My Name
&lt;MYQTH&gt; = My QTH
&lt;MYLOCATOR&gt; = My Gridsquare
&lt;MYGRID&gt; = My Gridsquare
&lt;MYSIG&gt; = My SIG
&lt;MYSIGINFO&gt; = My SIG Information
&lt;MYIOTA&gt; = My IOTA
&lt;MYSOTA&gt; = MY SOTA
&lt;MYWWFT&gt; = My WWFT
&lt;MYVUCC&gt; = MY VUCC
&lt;MYPWR&gt; = My Power in W
&lt;EXCHSTR&gt; = Contest Exchange Message
&lt;EXCHNR&gt; = Contest Exchange Serial Number
&lt;EXCHNRN&gt; = Contest Exchange Serial Number (9→N, 0→T)
&lt;+&gt; = Speed +5 WPM (&lt;++&gt; = +10 WPM, etc.)
&lt;-&gt; = Speed -5 WPM (&lt;--&gt; = -10 WPM, etc.)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rigs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List of all available Rigs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimum and maximum TX frequencies. Specific ranges are derived from allowed Band in the Setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> MHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter manually RIT or Transverter Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RX: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter manually XIT or Transverter offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default PWR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter default PWR (ex. when Rig is disconnected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assigned CW Keyer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig Features</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VFO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freq</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSY Wiping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PTT State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TX Offset (XIT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RX Offset (RIT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Keyer Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Speed Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Spots to Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start rigctld daemon to share rig with other applications (e.g. WSJT-X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share Rig via port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poll Interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CIV Addr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Bits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <extracomment>digits: keep unchanged</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DTR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PTT Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PTT Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Buttons Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callbook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Primary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Secondary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HamQTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QRZ.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Notice:&lt;/b&gt; At least a QRZ XML Subscription is recommended to access detailed information. Without a subscription, you will obtain limited data from QRZ, such as missing grid and other fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Lookup Button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify the URL to use for quick search. The &lt;DXCALL&gt; macro will be replaced by the current callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test URL with your Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clubs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active Lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync &amp;&amp; QSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ClubLog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Immediately Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs are uploaded immediately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HRDLog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not a password. It is the upload code received via email after the registration to hrdlog.net</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If it is enabled and Rig is connected then Tuvo periodically sends On-Air messages to HRDLog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send On-Air</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave empty for auto-detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-detect TQSL path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-Detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Using an internal TQSL instance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default API Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign-specific API Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wavelog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup ADI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configured ADI/ADIF files are checked only at startup. A newly added file starts at its current end, so only later appended QSOs are loaded. This is not a live watcher; if many new QSOs are found, loading stops and the standard Import should be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing a file also forgets its recovery position.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used when a file row has Missing QSL Sent set to Custom. Explicit ADIF values are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom QSL Sent Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper QSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Others</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status Confirmed By</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Security Notice:&lt;/b&gt; Tuvo stores all passwords in the Secure Storage. Unfortunately, VHCNET uses a protocol where this password is sent over an unsecured channel as plaintext.&lt;/p&gt;&lt;p&gt;Please exercise caution when choosing your password for this service, as your password is sent over an unsecured channel in plaintext form.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the &lt;b&gt;Bandmap Guide&lt;/b&gt; profile shown as visual frequency hints. It does not affect mode identification.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click cells to edit start/end frequency, enabled state, or SAT mode. Band names are fixed; new bands cannot be added here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &apos;&gt;&apos; character is interpreted as a marker for the initial cursor position in the Report column. &lt;br/&gt;Ex.: &apos;5&gt;9&apos; means the cursor will be positioned on the second character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wsjtx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raw UDP Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;List of IP addresses to which Tuvo forwards raw UDP WSJT-X packets.&lt;/p&gt;The IP addresses are separated by a space and have the form IP:PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ex. 192.168.1.1:1234 192.168.2.1:1234</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port where Tuvo listens an incoming traffic from WSJT-X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color CQ Spots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable/Disable sending color-coded status indicators back to WSJT-X for each callsign calling CQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join Multicast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable/Disable Multicast option for WSJTX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multicast Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify Multicast Address. &lt;br&gt;On some Linux systems it may be necessary to enable multicast on the loop-back network interface.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TTL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time-To-Live determines the range&lt;br&gt; over which a multicast packet is propagated in your intranet. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LogID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;Assigned LogID to the current log.&lt;/p&gt;The LogID is sent in the Network Nofitication messages as a unique instance identified.&lt;p&gt; The ID is generated automatically and cannot be changed&lt;/&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DX Spots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt; List of IP addresses to which Tuvo sends  UDP notification packets with DX Cluster Spots.&lt;/p&gt;The IP addresses are separated by a space and have the form IP:PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spot Alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt; List of IP addresses to which Tuvo sends  UDP notification packets about user Spot Alerts.&lt;/p&gt;The IP addresses are separated by a space and have the form IP:PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO Changes </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt; List of IP addresses to which Tuvo sends  UDP notification packets about a new/updated/deleted QSO in the log.&lt;/p&gt;The IP addresses are separated by a space and have the form IP:PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wsjtx CQ Spots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt; List of IP addresses to which Tuvo sends  UDP notification packets with WSJTX CQ Spots.&lt;/p&gt;The IP addresses are separated by a space and have the form IP:PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt; List of IP addresses to which Tuvo sends UDP notification packets when Rig State changes.&lt;/p&gt;The IP addresses are separated by a space and have the form IP:PORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GUI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&quot;https://doc.qt.io/qt-6/qdate.html#fromString&quot;&gt;Time Format Documentation&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24-hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AM/PM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metric</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imperial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO DXCC Status Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used for DX spots, Bandmap, WSJT-X and QSO status hints. Confirmed has no highlight by default. Click a color cell to choose a color or set No color.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Danger Zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;⚠ This is a danger zone. Proceed with caution, as actions performed here cannot be undone and may have a significant impact on your log.&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All Passwords from the Secure Store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start (MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End (MHz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAT Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please, define at least one Station Locations Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press &lt;b&gt;Modify&lt;/b&gt; to confirm the profile changes or &lt;b&gt;Cancel&lt;/b&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WSJTX Multicast is enabled but the Address is not a multicast address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loop detected. Raw UDP forward uses the same port as the WSJT-X receiving port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete every QSO of the log? This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting all QSOs...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to delete all QSOs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Passwords</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete every password stored in the secure store? This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All passwords have been deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign has an invalid format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator Callsign has an invalid format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VUCC Grids have an invalid format (must be 2 or 4 Gridsquares separated by &apos;,&apos;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CQZ must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITU must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing QSL Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Recovery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station Profile does not exist. Select another profile and enable this row again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select ADIF File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADIF Files (*.adi *.adif);;All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup ADI initialized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special - Omnirig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dummy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morse Over CAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WinKey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CWDaemon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLDigi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single Paddle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IAMBIC A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IAMBIC B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ultimate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Even</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig sharing is not available for network connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig sharing is only available for Hamlib driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig port must be a valid COM port.&lt;br&gt;For Windows use COMxx, for unix-like OS use a path to device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig PTT port must be a valid COM port.&lt;br&gt;For Windows use COMxx, for unix-like OS use a path to device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;TX Range&lt;/b&gt;: Max Frequency must not be 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;TX Range&lt;/b&gt;: Max Frequency must not be under Min Frequency.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotator port must be a valid COM port.&lt;br&gt;For Windows use COMxx, for unix-like OS use a path to device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Keyer port must be a valid COM port.&lt;br&gt;For Windows use COMxx, for unix-like OS use a path to device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot change the CW Keyer Model to &lt;b&gt;Morse over CAT&lt;/b&gt;&lt;br&gt;No Morse over CAT support for Rig(s) &lt;b&gt;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot delete the CW Keyer Profile&lt;br&gt;The CW Key Profile is used by Rig(s): &lt;b&gt;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already worked QSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DXCC entity not worked yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Band / Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New band, mode, or band and mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New band and mode combination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worked but not confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed QSO; no highlight by default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Color...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No highlight. Click to choose a color or set no color.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to change color or set no color.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL (*.exe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL (tqsl)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Detect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL was not found on this system.
Please install TQSL or specify the path manually.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>members</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Required internet connection during application start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not TQSL: no TQSL version answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answer within %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application key that Club Log issues to the authors of logging programs, not to operators. Tuvo works without it: only uploads to Club Log and the download of its country list need it. It is kept in the credential store.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the credential store refused a password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program holds the log for writing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the log refused a write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WSJT-X Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multicast TTL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings could not be saved: %1.&lt;p&gt;Nothing was stored. The dialog keeps what you typed: remove the cause and press Save again, or Cancel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without one no contact can be logged. Close the settings anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Define a Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 must be between %2 and %3, not %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW keyer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rotator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rotator button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A %1 profile was filled in but not added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 profile &lt;b&gt;%2&lt;/b&gt; was filled in but not added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add it before the settings are saved, or discard it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Wavelog address begins with &lt;b&gt;http://&lt;/b&gt;: the API key would travel unencrypted to %1, readable by anyone on the way. Use an &lt;b&gt;https://&lt;/b&gt; address if the server offers one.&lt;p&gt;Save anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile Name must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare has an invalid format (for example &quot;JO70&quot; or &quot;JO70fd&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CQZ must be between %1 and %2, not %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITU must be between %1 and %2, not %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CI-V Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig Sharing Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PTT Port must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotator Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button Bearing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW Keyer Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the bandmap guide</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutEditorModel</name>
    <message>
        <source>Conflict with a built-in shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conflict with a user-defined shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SmartSearchBox</name>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatisticsWidget</name>
    <message>
        <source>No User Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs per</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Percents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show on Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Rig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day in Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Propagation Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed / Not Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Big Gridsquares</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed/Worked Grids</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ODX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not specified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Over 50000 QSOs. Display them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rendering QSOs...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StoreRefusal</name>
    <message>
        <source>Tuvo Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The change of %1 was not stored: %2.&lt;p&gt;The window shows what the log holds. Change it again once the cause is gone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The change of %1 was not stored: %2.&lt;p&gt;Nothing of it was stored. The dialog keeps what you chose: press OK again once the cause is gone, or Cancel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The change of %1 was not stored: %2.&lt;p&gt;The table shows what the log holds. Change it again once the cause is gone.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCIRigDrv</name>
    <message>
        <source>Rig 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host closed the connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig status changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rig is not connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToAllTableModel</name>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spotter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UploadQSODialog</name>
    <message>
        <source>Upload QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QRZ.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clublog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HRDLog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wavelog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include QSOs Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Under normal circumstances this status means &lt;b&gt;&quot;do not send&quot;&lt;/b&gt;.&lt;br/&gt;However, it may sometimes be wanted to ignore this setting when sending a QSL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Under normal circumstances this status means &lt;b&gt;&quot;Ignore/Invalid&quot;&lt;/b&gt;.&lt;br/&gt;However, it may sometimes be wanted to ignore this setting when sending a QSL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QTH Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSL Message Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSLs Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Clublog and reupload QSOs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This option deletes all QSOs in the Clublog&lt;br&gt;and based on filter, it uploads all QSOs regardless of their status.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LoTW / TQSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TQSL Station Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station Profile ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reupload All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show QSOs...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service is not configured properly.&lt;p&gt; Please, use &lt;b&gt;Settings&lt;/b&gt; dialog to configure it.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unspecified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide QSOs...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The values below will be used when an input record does not contain the ADIF values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location callsign (%1) and grid (%2) do not match selected filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location callsign (%1) does not match selected callsign (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location grid (%1) does not match selected grid (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No QSO found to upload.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The QSOs cannot be read from the log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Warning - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot update QSO Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot upload the QSO(s): </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QSO(s) were uploaded to the selected services</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploaded to: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled or not run: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not every QSO could be uploaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No upload service is set up. Enter your account of LoTW, eQSL, Clublog, HRDLog, QRZ.com or Wavelog in File &gt; Settings, on the page Sync &amp; QSL, then open this dialog again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No service is checked. Check the services to upload to.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UploadQSOModel</name>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserListModel</name>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Azimuth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VHCChat</name>
    <message>
        <source>Connection Refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host closed the connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VHCChatWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valuable messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear selected Callsign and Chat message entry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send chat message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column Visibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which columns should be displayed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare QSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Callsign and Gridsquare Information to the New QSO dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show About Me Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show only messages where my callsign is present</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suppress User To User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suppress private messages between two callsigns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight messages based on the setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all messages in the window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VHCHighlightRuleDetail</name>
    <message>
        <source>Edit Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chat Room</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight message which match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All the following conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any of the following conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuvo Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter name is already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the rule %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VHCHighlighterSettingDialog</name>
    <message>
        <source>Highlight Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WCYTableModel</name>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SFI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GMF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Au</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WWVTableModel</name>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SFI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebEngineSupport</name>
    <message>
        <source>The map cannot be shown: the web engine does not run for the root user while its sandbox is on. Start Tuvo as a normal user, or with the environment variable QTWEBENGINE_DISABLE_SANDBOX=1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WsjtxFilterDialog</name>
    <message>
        <source>WSJTX Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Worked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antarctica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>North America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oceania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance more than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SNR better than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extended Filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Club List is enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the WSJT-X filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WsjtxTableModel</name>
    <message>
        <source>Callsign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridsquare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SNR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WsjtxWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column Visibility...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which columns should be displayed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter Spots</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Run with the specific namespace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>namespace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Translation file - absolute or relative path and QM file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>path/QM-filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set language. &lt;code&gt; example: &apos;en&apos; or &apos;en_US&apos;. Ignore environment setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes debug messages to the debug file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process pending database import (internal use)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force update of all value lists (DXCC, SATs, etc.)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
