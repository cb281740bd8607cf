<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BackupJob</name>
    <message>
        <source>Kit %1 could not be written to %2.</source>
        <translation>Kit %1 konnte nicht nach %2 geschrieben werden.</translation>
    </message>
    <message>
        <source> saved to </source>
        <translation> gespeichert in </translation>
    </message>
    <message>
        <source>Backup cancelled: %1 of </source>
        <translation>Sicherung abgebrochen: %1 von </translation>
    </message>
    <message>
        <source>Backup stopped: %1 of </source>
        <translation>Sicherung angehalten: %1 von </translation>
    </message>
</context>
<context>
    <name>KitBackup</name>
    <message>
        <source>kit %1</source>
        <translation>Kit %1</translation>
    </message>
    <message>
        <source>1 kit</source>
        <translation>1 Kit</translation>
    </message>
    <message>
        <source>%1 kits</source>
        <translation>%1 Kits</translation>
    </message>
    <message>
        <source>: holds %1, but the module has %2 kits</source>
        <translation>: enthält %1, aber das Modul hat %2 Kits</translation>
    </message>
    <message>
        <source>: for kit %1, but the module has %2 kits</source>
        <translation>: für Kit %1, aber das Modul hat %2 Kits</translation>
    </message>
    <message>
        <source>no kit files chosen</source>
        <translation>keine Kit-Dateien gewählt</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Kit %1 from </source>
        <translation>Kit %1 aus </translation>
    </message>
    <message>
        <source>These kits of the module will be overwritten:

</source>
        <translation>Diese Kits des Moduls werden überschrieben:

</translation>
    </message>
    <message>
        <source>

Continue?</source>
        <translation>

Fortfahren?</translation>
    </message>
</context>
<context>
    <name>KitDifferences</name>
    <message>
        <source>Kit name</source>
        <translation>Kit-Name</translation>
    </message>
    <message>
        <source>Effect type</source>
        <translation>Effekttyp</translation>
    </message>
    <message>
        <source>Effect level</source>
        <translation>Effektpegel</translation>
    </message>
    <message>
        <source>Effect time</source>
        <translation>Effektzeit</translation>
    </message>
</context>
<context>
    <name>KitEditor</name>
    <message>
        <source>Undo </source>
        <translation>Rückgängig: </translation>
    </message>
    <message>
        <source>Redo </source>
        <translation>Wiederholen: </translation>
    </message>
    <message>
        <source>question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Discard unsaved changes?</source>
        <translation>Ungespeicherte Änderungen verwerfen?</translation>
    </message>
    <message>
        <source>fx type: </source>
        <translation>Effekttyp: </translation>
    </message>
    <message>
        <source>fx level: </source>
        <translation>Effektpegel: </translation>
    </message>
    <message>
        <source>fx time: </source>
        <translation>Effektzeit: </translation>
    </message>
    <message>
        <source>No differences</source>
        <translation>Keine Unterschiede</translation>
    </message>
    <message>
        <source>1 difference</source>
        <translation>1 Unterschied</translation>
    </message>
    <message>
        <source>%1 differences</source>
        <translation>%1 Unterschiede</translation>
    </message>
    <message>
        <source> with </source>
        <translation> zu </translation>
    </message>
    <message>
        <source>Play Pad</source>
        <translation>Pad spielen</translation>
    </message>
</context>
<context>
    <name>KitFiles</name>
    <message>
        <source>Open kit file... </source>
        <translation>Kit-Datei öffnen... </translation>
    </message>
    <message>
        <source>kit file(*.kit)</source>
        <translation>Kit-Datei(*.kit)</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>File open error!</source>
        <translation>Datei kann nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>Error kit file!</source>
        <translation>Fehlerhafte Kit-Datei!</translation>
    </message>
    <message>
        <source>Kit file read ok.</source>
        <translation>Kit-Datei gelesen.</translation>
    </message>
    <message>
        <source>info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>File load ok!</source>
        <translation>Datei geladen!</translation>
    </message>
    <message>
        <source>Save to... </source>
        <translation>Speichern unter... </translation>
    </message>
    <message>
        <source>File write error! The kit was not saved.</source>
        <translation>Fehler beim Schreiben der Datei! Das Kit wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>Current kit save ok!</source>
        <translation>Aktuelles Kit gespeichert!</translation>
    </message>
    <message>
        <source>Kit file not found, removed from Open Recent: </source>
        <translation>Kit-Datei nicht gefunden, aus „Zuletzt geöffnet“ entfernt: </translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <source>Compare with kit file... </source>
        <translation>Mit Kit-Datei vergleichen... </translation>
    </message>
</context>
<context>
    <name>KitJob</name>
    <message>
        <source>the transfer timed out</source>
        <translation>die Übertragung hat die Zeit überschritten</translation>
    </message>
    <message>
        <source>the module sent damaged data</source>
        <translation>das Modul hat beschädigte Daten gesendet</translation>
    </message>
    <message>
        <source>the module&apos;s replies got out of step</source>
        <translation>die Antworten des Moduls sind aus dem Takt geraten</translation>
    </message>
    <message>
        <source>Kit %1 could not be read: the transfer was stopped.</source>
        <translation>Kit %1 konnte nicht gelesen werden: die Übertragung wurde angehalten.</translation>
    </message>
    <message>
        <source>%1 bytes came instead of %2</source>
        <translation>es kamen %1 Bytes statt %2</translation>
    </message>
    <message>
        <source>what came is not a kit</source>
        <translation>was kam, ist kein Kit</translation>
    </message>
    <message>
        <source>Kit %1 could not be saved: the module reported a failure.</source>
        <translation>Kit %1 konnte nicht gespeichert werden: das Modul hat einen Fehler gemeldet.</translation>
    </message>
    <message>
        <source>Kit %1: %2; reading it again.</source>
        <translation>Kit %1: %2; es wird erneut gelesen.</translation>
    </message>
    <message>
        <source>Kit %1 could not be read: %2.</source>
        <translation>Kit %1 konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>the module did not answer</source>
        <translation>das Modul hat nicht geantwortet</translation>
    </message>
    <message>
        <source>Kit %1 could not be saved: the module did not answer.</source>
        <translation>Kit %1 konnte nicht gespeichert werden: das Modul hat nicht geantwortet.</translation>
    </message>
</context>
<context>
    <name>KitLibrary</name>
    <message>
        <source>The kit library %1 could not keep what was asked</source>
        <translation>Die Kit-Bibliothek %1 konnte das Verlangte nicht aufnehmen</translation>
    </message>
    <message>
        <source>The kit library %1 cannot be opened</source>
        <translation>Die Kit-Bibliothek %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>sie ist keine Datei</translation>
    </message>
    <message>
        <source>it is not a kit library, or it is damaged; it was left as it is</source>
        <translation>sie ist keine Kit-Bibliothek oder beschädigt; sie wurde belassen, wie sie ist</translation>
    </message>
    <message>
        <source>The kit library %1 cannot be made</source>
        <translation>Die Kit-Bibliothek %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Qt&apos;s SQLite driver (QSQLITE) is not installed</source>
        <translation>Qts SQLite-Treiber (QSQLITE) ist nicht installiert</translation>
    </message>
    <message>
        <source>The kit library %1 was made by a newer Padcraft (library version %2, this one knows %3); it is open read-only.</source>
        <translation>Die Kit-Bibliothek %1 stammt von einem neueren Padcraft (Bibliotheksversion %2, dieses kennt %3); sie ist nur zum Lesen geöffnet.</translation>
    </message>
    <message>
        <source>it is an SQLite database of another program; it was left as it is</source>
        <translation>sie ist eine SQLite-Datenbank eines anderen Programms; sie wurde belassen, wie sie ist</translation>
    </message>
    <message>
        <source>The kit library %1 was brought up to date; the library as it was is kept as %2.</source>
        <translation>Die Kit-Bibliothek %1 wurde auf den neuen Stand gebracht; die bisherige Bibliothek bleibt als %2 erhalten.</translation>
    </message>
    <message>
        <source>The kit library %1 was not brought up to date</source>
        <translation>Die Kit-Bibliothek %1 wurde nicht auf den neuen Stand gebracht</translation>
    </message>
    <message>
        <source>no copy of it could be made beside it, as %1, first</source>
        <translation>es konnte vorher keine Kopie daneben angelegt werden (%1)</translation>
    </message>
    <message>
        <source>The kit library %1 keeps nothing new</source>
        <translation>Die Kit-Bibliothek %1 nimmt nichts Neues auf</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>sie ist nicht geöffnet</translation>
    </message>
    <message>
        <source>it is open read-only</source>
        <translation>sie ist nur zum Lesen geöffnet</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (nicht gefunden)</translation>
    </message>
    <message>
        <source>The kit library %1 could not be searched</source>
        <translation>Die Kit-Bibliothek %1 konnte nicht durchsucht werden</translation>
    </message>
    <message>
        <source>The kit library %1 could not be read</source>
        <translation>Die Kit-Bibliothek %1 konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>it holds no kit %1</source>
        <translation>sie enthält kein Kit %1</translation>
    </message>
    <message>
        <source>kit %1 is damaged</source>
        <translation>Kit %1 ist beschädigt</translation>
    </message>
    <message>
        <source>it holds no version %1</source>
        <translation>sie enthält keine Version %1</translation>
    </message>
    <message>
        <source>version %1 is damaged</source>
        <translation>Version %1 ist beschädigt</translation>
    </message>
</context>
<context>
    <name>KitPicture</name>
    <message>
        <source>Kit picture</source>
        <translation>Kit-Bild</translation>
    </message>
    <message>
        <source>Pad %1. Arrow keys move to another pad, Space picks it.</source>
        <translation>Pad %1. Pfeiltasten wechseln das Pad, die Leertaste wählt es.</translation>
    </message>
</context>
<context>
    <name>KitSheet</name>
    <message>
        <source>not known</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>%1, time %2, level %3</source>
        <translation>%1, Zeit %2, Pegel %3</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Kit number</source>
        <translation>Kit-Nummer</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effekt</translation>
    </message>
    <message>
        <source>PAD</source>
        <translation>PAD</translation>
    </message>
</context>
<context>
    <name>LibraryModel</name>
    <message>
        <source>Seen as: %1</source>
        <translation>Gesehen als: %1</translation>
    </message>
    <message>
        <source>favourite</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>not a favourite</source>
        <translation>kein Favorit</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Last Seen</source>
        <translation>Zuletzt gesehen</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Wo</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Schlagwörter</translation>
    </message>
</context>
<context>
    <name>LibraryPanel</name>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Search name, voice or tag</source>
        <translation>Name, Klang oder Schlagwort suchen</translation>
    </message>
    <message>
        <source>Search the kit library</source>
        <translation>Kit-Bibliothek durchsuchen</translation>
    </message>
    <message>
        <source>Kits in the library</source>
        <translation>Kits in der Bibliothek</translation>
    </message>
    <message>
        <source>Slot History...</source>
        <translation>Verlauf des Speicherplatzes...</translation>
    </message>
    <message>
        <source>Import Folder into Library...</source>
        <translation>Ordner in die Bibliothek übernehmen...</translation>
    </message>
    <message>
        <source>The kit library is not open yet.</source>
        <translation>Die Kit-Bibliothek ist noch nicht geöffnet.</translation>
    </message>
    <message>
        <source>. The editor works on without the library.</source>
        <translation>. Der Editor arbeitet ohne die Bibliothek weiter.</translation>
    </message>
    <message>
        <source>Kit library %1: %2. Kits &gt; Library (Ctrl+L) shows it.</source>
        <translation>Kit-Bibliothek %1: %2. Kits &gt; Bibliothek (Strg+L) zeigt sie.</translation>
    </message>
    <message>
        <source>1 kit</source>
        <translation>1 Kit</translation>
    </message>
    <message>
        <source>%1 kits</source>
        <translation>%1 Kits</translation>
    </message>
    <message>
        <source>The kit library is not open.

%1</source>
        <translation>Die Kit-Bibliothek ist nicht geöffnet.

%1</translation>
    </message>
    <message>
        <source>%1, the %2 seen last shown; type to narrow</source>
        <translation>%1, die %2 zuletzt gesehenen werden gezeigt; tippen, um einzugrenzen</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (nur lesen)</translation>
    </message>
    <message>
        <source>Load into Editor</source>
        <translation>In den Editor laden</translation>
    </message>
    <message>
        <source>Compare with Current Kit</source>
        <translation>Mit aktuellem Kit vergleichen</translation>
    </message>
    <message>
        <source>Slot History</source>
        <translation>Verlauf des Speicherplatzes</translation>
    </message>
    <message>
        <source>Slot History of %1</source>
        <translation>Verlauf von %1</translation>
    </message>
    <message>
        <source>Add Tag...</source>
        <translation>Schlagwort hinzufügen...</translation>
    </message>
    <message>
        <source>Add Tag</source>
        <translation>Schlagwort hinzufügen</translation>
    </message>
    <message>
        <source>Tag for &quot;%1&quot;:</source>
        <translation>Schlagwort für „%1“:</translation>
    </message>
    <message>
        <source>Remove Tag &quot;%1&quot;</source>
        <translation>Schlagwort „%1“ entfernen</translation>
    </message>
    <message>
        <source>Favourite</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>Export as Kit File...</source>
        <translation>Als Kit-Datei exportieren...</translation>
    </message>
    <message>
        <source>Show Source File</source>
        <translation>Quelldatei zeigen</translation>
    </message>
    <message>
        <source>The file %1 is not there any more.</source>
        <translation>Die Datei %1 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>No file manager could be started; the file is %1.</source>
        <translation>Es konnte kein Dateimanager gestartet werden; die Datei ist %1.</translation>
    </message>
    <message>
        <source>Kit &quot;%1&quot; loaded from the library.</source>
        <translation>Kit „%1“ aus der Bibliothek geladen.</translation>
    </message>
    <message>
        <source>the library&apos;s &quot;%1&quot;</source>
        <translation>„%1“ aus der Bibliothek</translation>
    </message>
    <message>
        <source>Export kit file... </source>
        <translation>Kit-Datei exportieren... </translation>
    </message>
    <message>
        <source>kit file(*.kit)</source>
        <translation>Kit-Datei(*.kit)</translation>
    </message>
    <message>
        <source>Kit &quot;%1&quot; exported to %2.</source>
        <translation>Kit „%1“ nach %2 exportiert.</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>Device not connected!</source>
        <translation>Gerät nicht verbunden!</translation>
    </message>
    <message>
        <source>warn</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>No kit selected!</source>
        <translation>Kein Kit gewählt!</translation>
    </message>
    <message>
        <source>Slot History: %1</source>
        <translation>Verlauf des Speicherplatzes: %1</translation>
    </message>
    <message>
        <source>The library has seen nothing in %1 yet.</source>
        <translation>Die Bibliothek hat in %1 noch nichts gesehen.</translation>
    </message>
    <message>
        <source>What %1 held, newest first. Load a version, then Save puts it back.</source>
        <translation>Was %1 enthielt, das Neueste zuerst. Eine Version laden, dann stellt „Save“ sie wieder her.</translation>
    </message>
    <message>
        <source>Versions of %1</source>
        <translation>Versionen von %1</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>How</source>
        <translation>Wie</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>gespeichert</translation>
    </message>
    <message>
        <source>read</source>
        <translation>gelesen</translation>
    </message>
    <message>
        <source>Kit &quot;%1&quot; of %2, as it was on %3, loaded from the library; Save puts it back.</source>
        <translation>Kit „%1“ von %2, wie es am %3 war, aus der Bibliothek geladen; „Save“ stellt es wieder her.</translation>
    </message>
    <message>
        <source>Import kits into the library from...</source>
        <translation>Kits in die Bibliothek übernehmen aus...</translation>
    </message>
    <message>
        <source>Importing kits...</source>
        <translation>Kits werden übernommen...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import Folder into Library</source>
        <translation>Ordner in die Bibliothek übernehmen</translation>
    </message>
    <message>
        <source>Import of %1: %2.</source>
        <translation>Übernahme von %1: %2.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>Padcraft</translation>
    </message>
    <message>
        <source>TOM1</source>
        <translation>TOM1</translation>
    </message>
    <message>
        <source>TOM1-Rim</source>
        <translation>TOM1-Rim</translation>
    </message>
    <message>
        <source>TOM2</source>
        <translation>TOM2</translation>
    </message>
    <message>
        <source>TOM2-Rim</source>
        <translation>TOM2-Rim</translation>
    </message>
    <message>
        <source>TOM3</source>
        <translation>TOM3</translation>
    </message>
    <message>
        <source>TOM3-Rim</source>
        <translation>TOM3-Rim</translation>
    </message>
    <message>
        <source>SNARE-Head</source>
        <translation>SNARE-Head</translation>
    </message>
    <message>
        <source>SNARE-X-Stick</source>
        <translation>SNARE-X-Stick</translation>
    </message>
    <message>
        <source>SNARE-Rim</source>
        <translation>SNARE-Rim</translation>
    </message>
    <message>
        <source>CRASH1</source>
        <translation>CRASH1</translation>
    </message>
    <message>
        <source>CRASH1-Edge</source>
        <translation>CRASH1-Edge</translation>
    </message>
    <message>
        <source>CRASH2</source>
        <translation>CRASH2</translation>
    </message>
    <message>
        <source>CRASH2-Edge</source>
        <translation>CRASH2-Edge</translation>
    </message>
    <message>
        <source>RIDE-Bow</source>
        <translation>RIDE-Bow</translation>
    </message>
    <message>
        <source>RIDE-Bell</source>
        <translation>RIDE-Bell</translation>
    </message>
    <message>
        <source>RIDE-Edge</source>
        <translation>RIDE-Edge</translation>
    </message>
    <message>
        <source>KICK</source>
        <translation>KICK</translation>
    </message>
    <message>
        <source>HIHAT-Open</source>
        <translation>HIHAT-Open</translation>
    </message>
    <message>
        <source>HIHAT-HalfOpen</source>
        <translation>HIHAT-HalfOpen</translation>
    </message>
    <message>
        <source>HIHAT-Close</source>
        <translation>HIHAT-Close</translation>
    </message>
    <message>
        <source>PEDAL-Chick</source>
        <translation>PEDAL-Chick</translation>
    </message>
    <message>
        <source>PEDAL_Splash</source>
        <translation>PEDAL_Splash</translation>
    </message>
    <message>
        <source>EXT1</source>
        <translation>EXT1</translation>
    </message>
    <message>
        <source>EXT1-Rim</source>
        <translation>EXT1-Rim</translation>
    </message>
    <message>
        <source>EXT2</source>
        <translation>EXT2</translation>
    </message>
    <message>
        <source>EXT2-Rim</source>
        <translation>EXT2-Rim</translation>
    </message>
    <message>
        <source>GROUP</source>
        <translation>GRUPPE</translation>
    </message>
    <message>
        <source>VOICE</source>
        <translation>KLANG</translation>
    </message>
    <message>
        <source>PITCH</source>
        <translation>TONHÖHE</translation>
    </message>
    <message>
        <source>VOLUME</source>
        <translation>LAUTSTÄRKE</translation>
    </message>
    <message>
        <source>PAN</source>
        <translation>PANORAMA</translation>
    </message>
    <message>
        <source>FX SEND</source>
        <translation>EFFEKTANTEIL</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;Microsoft YaHei UI&apos;; font-size:8pt; font-weight:600; font-style:bold;&quot;&gt;
&lt;p style=&quot; margin-top:12px; margin-bottom:12px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;FX Type：&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;Microsoft YaHei UI&apos;; font-size:8pt; font-weight:600; font-style:bold;&quot;&gt;
&lt;p style=&quot; margin-top:12px; margin-bottom:12px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;Effekttyp：&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Room(Bright)</source>
        <translation>Room(Bright)</translation>
    </message>
    <message>
        <source>Room(Standard)</source>
        <translation>Room(Standard)</translation>
    </message>
    <message>
        <source>Room(Dark)</source>
        <translation>Room(Dark)</translation>
    </message>
    <message>
        <source>Hall(Bright)</source>
        <translation>Hall(Bright)</translation>
    </message>
    <message>
        <source>Hall(Standard)</source>
        <translation>Hall(Standard)</translation>
    </message>
    <message>
        <source>Hall(Dark)</source>
        <translation>Hall(Dark)</translation>
    </message>
    <message>
        <source>Plate(Bright)</source>
        <translation>Plate(Bright)</translation>
    </message>
    <message>
        <source>Standard Plate</source>
        <translation>Standard Plate</translation>
    </message>
    <message>
        <source>Chorus+Reverb</source>
        <translation>Chorus+Reverb</translation>
    </message>
    <message>
        <source>Tremolo Reverb</source>
        <translation>Tremolo Reverb</translation>
    </message>
    <message>
        <source>Chorus</source>
        <translation>Chorus</translation>
    </message>
    <message>
        <source>Chorus+Room</source>
        <translation>Chorus+Room</translation>
    </message>
    <message>
        <source>Chorus+Hall</source>
        <translation>Chorus+Hall</translation>
    </message>
    <message>
        <source>Chorus+Plate</source>
        <translation>Chorus+Plate</translation>
    </message>
    <message>
        <source>Flanger</source>
        <translation>Flanger</translation>
    </message>
    <message>
        <source>Flangr+Reverb1</source>
        <translation>Flangr+Reverb1</translation>
    </message>
    <message>
        <source>Flangr+Reverb2</source>
        <translation>Flangr+Reverb2</translation>
    </message>
    <message>
        <source>Delay(without feedback)</source>
        <translation>Delay(without feedback)</translation>
    </message>
    <message>
        <source>Delay (with feedback)</source>
        <translation>Delay (with feedback)</translation>
    </message>
    <message>
        <source>Panning Delay(without feedback)</source>
        <translation>Panning Delay(without feedback)</translation>
    </message>
    <message>
        <source>Panning Delay(with feedback)</source>
        <translation>Panning Delay(with feedback)</translation>
    </message>
    <message>
        <source>Chorus+Delay(without feedback)</source>
        <translation>Chorus+Delay(without feedback)</translation>
    </message>
    <message>
        <source>Chorus+Delay(with feedback)</source>
        <translation>Chorus+Delay(with feedback)</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;Microsoft YaHei UI&apos;; font-size:10pt; font-weight:600;&quot;&gt;Fx Level：&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;Microsoft YaHei UI&apos;; font-size:10pt; font-weight:600;&quot;&gt;Effektpegel：&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;Microsoft YaHei UI&apos;; font-size:9pt; font-weight:600;&quot;&gt;Fx Time：&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-family:&apos;Microsoft YaHei UI&apos;; font-size:9pt; font-weight:600;&quot;&gt;Effektzeit：&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>MIDI Input：</source>
        <translation>MIDI-Eingang：</translation>
    </message>
    <message>
        <source>MIDI Output：</source>
        <translation>MIDI-Ausgang：</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Current Kit：</source>
        <translation>Aktuelles Kit：</translation>
    </message>
    <message>
        <source>Target kit：</source>
        <translation>Ziel-Kit：</translation>
    </message>
    <message>
        <source>Kit Name：</source>
        <translation>Kit-Name：</translation>
    </message>
    <message>
        <source>Version：</source>
        <translation>Version：</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Kits</source>
        <translation>Kits</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Open(&amp;O)</source>
        <translation>Öffnen(&amp;O)</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Save(&amp;S)</source>
        <translation>Speichern(&amp;S)</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save All(&amp;A)</source>
        <translation>Alle speichern(&amp;A)</translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation>Ctrl+A</translation>
    </message>
    <message>
        <source>Exit(&amp;E)</source>
        <translation>Beenden(&amp;E)</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Refresh device(&amp;F)</source>
        <translation>Gerät aktualisieren(&amp;F)</translation>
    </message>
    <message>
        <source>Alt+F</source>
        <translation>Alt+F</translation>
    </message>
    <message>
        <source>Refresh data</source>
        <translation>Daten aktualisieren</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>Disconnect(&amp;D)</source>
        <translation>Trennen(&amp;D)</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Reset Device</source>
        <translation>Gerät zurücksetzen</translation>
    </message>
    <message>
        <source>Back Up Kits to Folder...</source>
        <translation>Kits in einen Ordner sichern...</translation>
    </message>
    <message>
        <source>Restore Kits from Files...</source>
        <translation>Kits aus Dateien wiederherstellen...</translation>
    </message>
    <message>
        <source>Compare with Kit File...</source>
        <translation>Mit Kit-Datei vergleichen...</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z</source>
        <translation>Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>Pads of the kit</source>
        <translation>Pads des Kits</translation>
    </message>
    <message>
        <source>FX type</source>
        <translation>Effekttyp</translation>
    </message>
    <message>
        <source>FX level</source>
        <translation>Effektpegel</translation>
    </message>
    <message>
        <source>FX time</source>
        <translation>Effektzeit</translation>
    </message>
    <message>
        <source>MIDI input port</source>
        <translation>MIDI-Eingang</translation>
    </message>
    <message>
        <source>MIDI output port</source>
        <translation>MIDI-Ausgang</translation>
    </message>
    <message>
        <source>Kit to read from the module</source>
        <translation>Kit, das aus dem Modul gelesen wird</translation>
    </message>
    <message>
        <source>Kit slot to save into</source>
        <translation>Speicherplatz, in den gespeichert wird</translation>
    </message>
    <message>
        <source>Kit name</source>
        <translation>Kit-Name</translation>
    </message>
    <message>
        <source>Module version</source>
        <translation>Modulversion</translation>
    </message>
    <message>
        <source>Message log</source>
        <translation>Meldungen</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Kit Picture</source>
        <translation>Kit-Bild</translation>
    </message>
    <message>
        <source>Only one kit file opens at a time: %1 was not opened.</source>
        <translation>Es wird nur eine Kit-Datei auf einmal geöffnet: %1 wurde nicht geöffnet.</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cannot write %1: the file cannot be made there. Nothing was written.</source>
        <translation>%1 kann nicht geschrieben werden: die Datei kann dort nicht angelegt werden. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>Cannot write %1: writing failed, and nothing was left behind.</source>
        <translation>%1 kann nicht geschrieben werden: das Schreiben schlug fehl, und nichts blieb zurück.</translation>
    </message>
</context>
<context>
    <name>MessageDecoder</name>
    <message>
        <source>Note %1</source>
        <translation>Note %1</translation>
    </message>
    <message numerus="yes">
        <source> … (%n bytes)</source>
        <translation>
            <numerusform> … (%n Byte)</numerusform>
            <numerusform> … (%n Bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>out</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>in</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>Empty message</source>
        <translation>Leere Nachricht</translation>
    </message>
    <message>
        <source>Controller %1 = %2, channel %3</source>
        <translation>Controller %1 = %2, Kanal %3</translation>
    </message>
    <message>
        <source>Program change %1, channel %2</source>
        <translation>Programmwechsel %1, Kanal %2</translation>
    </message>
    <message>
        <source>MIDI message</source>
        <translation>MIDI-Nachricht</translation>
    </message>
    <message>
        <source>Identify request</source>
        <translation>Identifizierungsanfrage</translation>
    </message>
    <message>
        <source>Reset request</source>
        <translation>Rücksetzanfrage</translation>
    </message>
    <message>
        <source>Kit read request: kit %1</source>
        <translation>Kit-Leseanfrage: Kit %1</translation>
    </message>
    <message>
        <source>All kits read request</source>
        <translation>Leseanfrage für alle Kits</translation>
    </message>
    <message numerus="yes">
        <source>Chunk request %1 of %2, %n bytes</source>
        <translation>
            <numerusform>Blockanfrage %1 von %2, %n Byte</numerusform>
            <numerusform>Blockanfrage %1 von %2, %n Bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Chunk request, %n bytes at address %1</source>
        <translation>
            <numerusform>Blockanfrage, %n Byte ab Adresse %1</numerusform>
            <numerusform>Blockanfrage, %n Bytes ab Adresse %1</numerusform>
        </translation>
    </message>
    <message>
        <source>End of transfer</source>
        <translation>Ende der Übertragung</translation>
    </message>
    <message>
        <source>Kit save: wrong check byte</source>
        <translation>Kit speichern: falsches Prüfbyte</translation>
    </message>
    <message>
        <source>Kit save into kit %1: &quot;%2&quot;, check ok</source>
        <translation>Kit speichern in Kit %1: „%2“, Prüfung ok</translation>
    </message>
    <message>
        <source>Effect type = %1</source>
        <translation>Effekttyp = %1</translation>
    </message>
    <message>
        <source>Effect time = %1</source>
        <translation>Effektzeit = %1</translation>
    </message>
    <message>
        <source>Effect level = %1</source>
        <translation>Effektpegel = %1</translation>
    </message>
    <message numerus="yes">
        <source>SysEx, %n bytes, not the module&apos;s</source>
        <translation>
            <numerusform>SysEx, %n Byte, nicht vom Modul</numerusform>
            <numerusform>SysEx, %n Bytes, nicht vom Modul</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Identify reply: %1, %n kits</source>
        <translation>
            <numerusform>Identifizierungsantwort: %1, %n Kit</numerusform>
            <numerusform>Identifizierungsantwort: %1, %n Kits</numerusform>
        </translation>
    </message>
    <message>
        <source>model %1</source>
        <translation>Modell %1</translation>
    </message>
    <message>
        <source>Reset reply</source>
        <translation>Rücksetzantwort</translation>
    </message>
    <message>
        <source>Apply result: ok</source>
        <translation>Übernahme: ok</translation>
    </message>
    <message>
        <source>Save result: ok</source>
        <translation>Speichern: ok</translation>
    </message>
    <message>
        <source>Apply result: failed, code %1</source>
        <translation>Übernahme: fehlgeschlagen, Code %1</translation>
    </message>
    <message>
        <source>Save result: failed, code %1</source>
        <translation>Speichern: fehlgeschlagen, Code %1</translation>
    </message>
    <message numerus="yes">
        <source>Transfer header: %n bytes from address %1</source>
        <translation>
            <numerusform>Übertragungskopf: %n Byte ab Adresse %1</numerusform>
            <numerusform>Übertragungskopf: %n Bytes ab Adresse %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Chunk reply: wrong byte count</source>
        <translation>Blockantwort: falsche Byteanzahl</translation>
    </message>
    <message>
        <source>Chunk reply: wrong check byte</source>
        <translation>Blockantwort: falsches Prüfbyte</translation>
    </message>
    <message numerus="yes">
        <source>Chunk reply, %n bytes, check ok</source>
        <translation>
            <numerusform>Blockantwort, %n Byte, Prüfung ok</numerusform>
            <numerusform>Blockantwort, %n Bytes, Prüfung ok</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Chunk reply %1 of %2, %n bytes, check ok</source>
        <translation>
            <numerusform>Blockantwort %1 von %2, %n Byte, Prüfung ok</numerusform>
            <numerusform>Blockantwort %1 von %2, %n Bytes, Prüfung ok</numerusform>
        </translation>
    </message>
    <message>
        <source>Pad parameter %1 chosen</source>
        <translation>Pad-Parameter %1 gewählt</translation>
    </message>
    <message>
        <source>%1 chosen</source>
        <translation>%1 gewählt</translation>
    </message>
    <message>
        <source>Controller %1 = %2, channel 10</source>
        <translation>Controller %1 = %2, Kanal 10</translation>
    </message>
    <message>
        <source>Data entry = %1, no pad parameter chosen</source>
        <translation>Dateneingabe = %1, kein Pad-Parameter gewählt</translation>
    </message>
    <message>
        <source>%1 voice code, low part = %2</source>
        <translation>%1 Klangcode, unterer Teil = %2</translation>
    </message>
    <message>
        <source>%1 voice code, high part = %2</source>
        <translation>%1 Klangcode, oberer Teil = %2</translation>
    </message>
    <message>
        <source>%1 parameter %2 = %3</source>
        <translation>%1 Parameter %2 = %3</translation>
    </message>
    <message>
        <source>%1 struck, velocity %2</source>
        <translation>%1 angeschlagen, Anschlagstärke %2</translation>
    </message>
    <message>
        <source>%1 released</source>
        <translation>%1 losgelassen</translation>
    </message>
    <message>
        <source>Note %1 on, velocity %2, channel %3</source>
        <translation>Note %1 an, Anschlagstärke %2, Kanal %3</translation>
    </message>
    <message>
        <source>Note %1 off, channel %2</source>
        <translation>Note %1 aus, Kanal %2</translation>
    </message>
</context>
<context>
    <name>ModuleCommands</name>
    <message>
        <source>The module did not answer.</source>
        <translation>Das Modul hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>INFORMATION</source>
        <translation>INFORMATION</translation>
    </message>
    <message>
        <source>Device reset ok.</source>
        <translation>Gerät zurückgesetzt.</translation>
    </message>
    <message>
        <source>The module&apos;s replies got out of step; reading again.</source>
        <translation>Die Antworten des Moduls sind aus dem Takt geraten; es wird erneut gelesen.</translation>
    </message>
    <message>
        <source>Send Kit to Module</source>
        <translation>Kit an das Modul senden</translation>
    </message>
    <message>
        <source>No kit is loaded: read one from the module or open a kit file first.</source>
        <translation>Kein Kit geladen: zuerst eines aus dem Modul lesen oder eine Kit-Datei öffnen.</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>Device not connected!</source>
        <translation>Gerät nicht verbunden!</translation>
    </message>
    <message>
        <source>Sending the kit stopped after %1 messages: %2.</source>
        <translation>Das Senden des Kits endete nach %1 Nachrichten: %2.</translation>
    </message>
    <message>
        <source>a transfer began</source>
        <translation>eine Übertragung begann</translation>
    </message>
    <message>
        <source>the MIDI output was closed</source>
        <translation>der MIDI-Ausgang wurde geschlossen</translation>
    </message>
    <message>
        <source>Kit sent to the module: %1 messages.</source>
        <translation>Kit an das Modul gesendet: %1 Nachrichten.</translation>
    </message>
    <message>
        <source>Transfer stopped.</source>
        <translation>Übertragung angehalten.</translation>
    </message>
    <message>
        <source>warn</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Transferring...</source>
        <translation>Übertragung läuft...</translation>
    </message>
    <message>
        <source>No kit selected!</source>
        <translation>Kein Kit gewählt!</translation>
    </message>
    <message>
        <source>Select a file to save...</source>
        <translation>Datei zum Speichern wählen...</translation>
    </message>
    <message>
        <source>kit file(*.kit)</source>
        <translation>Kit-Datei(*.kit)</translation>
    </message>
    <message>
        <source>question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Kit data will be saved to device.

Continue?</source>
        <translation>Die Kit-Daten werden im Gerät gespeichert.

Fortfahren?</translation>
    </message>
    <message>
        <source>No target kit to save into!</source>
        <translation>Kein Ziel-Kit zum Speichern!</translation>
    </message>
    <message>
        <source>Connect needs an open MIDI input and output; choose the module&apos;s ports in the Device group.</source>
        <translation>Zum Verbinden braucht es einen offenen MIDI-Eingang und -Ausgang; die Anschlüsse des Moduls in der Gruppe „Gerät“ wählen.</translation>
    </message>
    <message>
        <source>Save ok.</source>
        <translation>Gespeichert.</translation>
    </message>
    <message>
        <source>Save fail.</source>
        <translation>Speichern fehlgeschlagen.</translation>
    </message>
    <message>
        <source>info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Save ok!</source>
        <translation>Gespeichert!</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Save fail!</source>
        <translation>Speichern fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Apply Ok.</source>
        <translation>Übernommen.</translation>
    </message>
    <message>
        <source>Apply Fail.</source>
        <translation>Übernahme fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Apply ok!</source>
        <translation>Übernommen!</translation>
    </message>
    <message>
        <source>Apply fail!</source>
        <translation>Übernahme fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Kit version: </source>
        <translation>Kit-Version: </translation>
    </message>
    <message>
        <source>Total preset kit numbers: </source>
        <translation>Anzahl der Preset-Kits: </translation>
    </message>
    <message>
        <source>Generate time: </source>
        <translation>Erstellt: </translation>
    </message>
    <message>
        <source>An Identify reply came that this window did not ask for; the kit stays as it is.</source>
        <translation>Eine Identifizierungsantwort kam, nach der dieses Fenster nicht gefragt hat; das Kit bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>The module now answers as another model or with another number of kits; press Connect to read it again.</source>
        <translation>Das Modul antwortet jetzt als anderes Modell oder mit einer anderen Anzahl Kits; zum erneuten Lesen „Verbinden“ drücken.</translation>
    </message>
    <message>
        <source>Transfer timed out!</source>
        <translation>Zeitüberschreitung bei der Übertragung!</translation>
    </message>
    <message>
        <source>Transfer failed: damaged data!</source>
        <translation>Übertragung fehlgeschlagen: beschädigte Daten!</translation>
    </message>
    <message>
        <source>Transfer failed: the module&apos;s replies got out of step!</source>
        <translation>Übertragung fehlgeschlagen: die Antworten des Moduls sind aus dem Takt geraten!</translation>
    </message>
    <message>
        <source>Error byte number!</source>
        <translation>Falsche Byteanzahl!</translation>
    </message>
    <message>
        <source>Kit </source>
        <translation>Kit </translation>
    </message>
    <message>
        <source> Load OK</source>
        <translation> geladen</translation>
    </message>
    <message>
        <source>Fail to open file %1</source>
        <translation>Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Fail to write file %1! The kits were not saved.</source>
        <translation>Datei %1 kann nicht geschrieben werden! Die Kits wurden nicht gespeichert.</translation>
    </message>
    <message>
        <source>Save all kits ok!</source>
        <translation>Alle Kits gespeichert!</translation>
    </message>
    <message>
        <source>Back up kits to...</source>
        <translation>Kits sichern nach...</translation>
    </message>
    <message>
        <source>Backing up kits</source>
        <translation>Kits werden gesichert</translation>
    </message>
    <message>
        <source>Restore kits from...</source>
        <translation>Kits wiederherstellen aus...</translation>
    </message>
    <message>
        <source>Nothing was restored:

</source>
        <translation>Nichts wurde wiederhergestellt:

</translation>
    </message>
    <message>
        <source>Restoring kits</source>
        <translation>Kits werden wiederhergestellt</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Kit %1 of %2</source>
        <translation>Kit %1 von %2</translation>
    </message>
    <message>
        <source>Sound name file %1 was looked for in: %2.</source>
        <translation>Die Klangnamendatei %1 wurde gesucht in: %2.</translation>
    </message>
    <message>
        <source>Sound name file %1 open fail!</source>
        <translation>Klangnamendatei %1 kann nicht geöffnet werden!</translation>
    </message>
    <message>
        <source>Error sound-name file!</source>
        <translation>Fehlerhafte Klangnamendatei!</translation>
    </message>
    <message>
        <source>Sound name file </source>
        <translation>Klangnamendatei </translation>
    </message>
    <message>
        <source> read ok.</source>
        <translation> gelesen.</translation>
    </message>
</context>
<context>
    <name>MonitorModel</name>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Way</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Meaning</source>
        <translation>Bedeutung</translation>
    </message>
</context>
<context>
    <name>MonitorPanel</name>
    <message>
        <source>MIDI Monitor</source>
        <translation>MIDI-Monitor</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>SysEx</source>
        <translation>SysEx</translation>
    </message>
    <message>
        <source>Pad controllers</source>
        <translation>Pad-Controller</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Noten</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
    <message>
        <source>Show %1 messages</source>
        <translation>%1-Nachrichten zeigen</translation>
    </message>
    <message>
        <source>Messages to and from the module</source>
        <translation>Nachrichten an das und vom Modul</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source> (not sent: no port open)</source>
        <translation> (nicht gesendet: kein Anschluss offen)</translation>
    </message>
    <message numerus="yes">
        <source>%n messages not shown: they came faster than the monitor takes them</source>
        <translation>
            <numerusform>%n Nachricht nicht gezeigt: sie kam schneller, als der Monitor sie aufnimmt</numerusform>
            <numerusform>%n Nachrichten nicht gezeigt: sie kamen schneller, als der Monitor sie aufnimmt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n messages kept (the last %1 at most)</source>
        <translation>
            <numerusform>%n Nachricht behalten (höchstens die letzten %1)</numerusform>
            <numerusform>%n Nachrichten behalten (höchstens die letzten %1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; paused, %n not kept</source>
        <translation>
            <numerusform>; angehalten, %n nicht behalten</numerusform>
            <numerusform>; angehalten, %n nicht behalten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n not shown in a flood</source>
        <translation>
            <numerusform>; %n in einer Flut nicht gezeigt</numerusform>
            <numerusform>; %n in einer Flut nicht gezeigt</numerusform>
        </translation>
    </message>
    <message>
        <source>Save Monitor As</source>
        <translation>Monitor speichern unter</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message numerus="yes">
        <source>Monitor saved to %1: %n lines.</source>
        <translation>
            <numerusform>Monitor in %1 gespeichert: %n Zeile.</numerusform>
            <numerusform>Monitor in %1 gespeichert: %n Zeilen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PadCell</name>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
</context>
<context>
    <name>PadCommands</name>
    <message>
        <source>Follow Struck Pad</source>
        <translation>Angeschlagenem Pad folgen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Swap Pads</source>
        <translation>Pads tauschen</translation>
    </message>
    <message>
        <source>Set/Shift...</source>
        <translation>Setzen/Verschieben...</translation>
    </message>
    <message>
        <source>warn</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Transferring...</source>
        <translation>Übertragung läuft...</translation>
    </message>
    <message>
        <source>No kit is loaded: read one from the module or open a kit file first.</source>
        <translation>Kein Kit geladen: zuerst eines aus dem Modul lesen oder eine Kit-Datei öffnen.</translation>
    </message>
    <message>
        <source>1 pad copied.</source>
        <translation>1 Pad kopiert.</translation>
    </message>
    <message>
        <source>%1 pads copied.</source>
        <translation>%1 Pads kopiert.</translation>
    </message>
    <message>
        <source>The pads on the clipboard are damaged.</source>
        <translation>Die Pads in der Zwischenablage sind beschädigt.</translation>
    </message>
    <message>
        <source>The clipboard holds no pads.</source>
        <translation>Die Zwischenablage enthält keine Pads.</translation>
    </message>
    <message>
        <source>%1 pasted onto %2: %3 changed.</source>
        <translation>%1 auf %2 eingefügt: %3 geändert.</translation>
    </message>
    <message>
        <source>1 pad</source>
        <translation>1 Pad</translation>
    </message>
    <message>
        <source>%1 pads</source>
        <translation>%1 Pads</translation>
    </message>
    <message>
        <source>Select the two rows to swap.</source>
        <translation>Die beiden zu tauschenden Zeilen wählen.</translation>
    </message>
    <message>
        <source>%1 and %2 swapped.</source>
        <translation>%1 und %2 getauscht.</translation>
    </message>
    <message>
        <source>Set/Shift</source>
        <translation>Setzen/Verschieben</translation>
    </message>
    <message>
        <source>%1 moved by %2</source>
        <translation>%1 um %2 verschoben</translation>
    </message>
    <message>
        <source>%1 set to %2</source>
        <translation>%1 auf %2 gesetzt</translation>
    </message>
    <message>
        <source>%1 on %2: %3 changed.</source>
        <translation>%1 bei %2: %3 geändert.</translation>
    </message>
    <message>
        <source>Select the rows to set or shift.</source>
        <translation>Die Zeilen wählen, die gesetzt oder verschoben werden.</translation>
    </message>
    <message>
        <source>Column:</source>
        <translation>Spalte:</translation>
    </message>
    <message>
        <source>Set to</source>
        <translation>Setzen auf</translation>
    </message>
    <message>
        <source>Move by</source>
        <translation>Verschieben um</translation>
    </message>
    <message>
        <source>How:</source>
        <translation>Wie:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Wert:</translation>
    </message>
</context>
<context>
    <name>PadEdits</name>
    <message>
        <source>The clipboard holds no pads.</source>
        <translation>Die Zwischenablage enthält keine Pads.</translation>
    </message>
    <message>
        <source>The clipboard holds %1 rows; a kit has %2 pads.</source>
        <translation>Die Zwischenablage enthält %1 Zeilen; ein Kit hat %2 Pads.</translation>
    </message>
    <message>
        <source>Row %1, %2: %3</source>
        <translation>Zeile %1, %2: %3</translation>
    </message>
    <message>
        <source>Row %1 has %2 values; a pad has %3 (GROUP to FX SEND).</source>
        <translation>Zeile %1 hat %2 Werte; ein Pad hat %3 (GROUP bis FX SEND).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no group.</source>
        <translation>„%1“ ist keine Gruppe.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no voice of %2.</source>
        <translation>„%1“ ist kein Klang von %2.</translation>
    </message>
    <message>
        <source>voices are named only once the module&apos;s voice names are read.</source>
        <translation>Klänge tragen erst Namen, wenn die Klangnamen des Moduls gelesen sind.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number from %2 to %3.</source>
        <translation>„%1“ ist keine Zahl von %2 bis %3.</translation>
    </message>
    <message>
        <source>Select the rows to paste onto.</source>
        <translation>Die Zeilen wählen, auf die eingefügt wird.</translation>
    </message>
    <message>
        <source>%1 pads cannot be pasted onto %2 rows: select one row for each pad, or copy one pad to fill them all.</source>
        <translation>%1 Pads können nicht auf %2 Zeilen eingefügt werden: eine Zeile je Pad wählen oder ein Pad kopieren, um alle zu füllen.</translation>
    </message>
</context>
<context>
    <name>PortsController</name>
    <message>
        <source>No MIDI system could be started (%1).</source>
        <translation>Es konnte kein MIDI-System gestartet werden (%1).</translation>
    </message>
    <message>
        <source>WARN</source>
        <translation>WARNUNG</translation>
    </message>
    <message>
        <source>No midi input device available!</source>
        <translation>Kein MIDI-Eingang vorhanden!</translation>
    </message>
    <message>
        <source>No midi output device available!</source>
        <translation>Kein MIDI-Ausgang vorhanden!</translation>
    </message>
    <message>
        <source>Device refreshed!</source>
        <translation>Geräte aktualisiert!</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Error midi input device index!</source>
        <translation>Falscher MIDI-Eingang!</translation>
    </message>
    <message>
        <source>Error midi output device index!</source>
        <translation>Falscher MIDI-Ausgang!</translation>
    </message>
    <message>
        <source>MIDI %1 &quot;%2&quot; is gone; it was closed.</source>
        <translation>MIDI %1 „%2“ ist verschwunden; er wurde geschlossen.</translation>
    </message>
    <message>
        <source>MIDI %1 &quot;%2&quot; is back; it was opened.</source>
        <translation>MIDI %1 „%2“ ist wieder da; er wurde geöffnet.</translation>
    </message>
    <message>
        <source>info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Are you sure disconnect from device?</source>
        <translation>Wirklich vom Gerät trennen?</translation>
    </message>
</context>
<context>
    <name>ReadKitJob</name>
    <message>
        <source>Kit %1 read.</source>
        <translation>Kit %1 gelesen.</translation>
    </message>
    <message>
        <source>Kit %1 not read.</source>
        <translation>Kit %1 nicht gelesen.</translation>
    </message>
</context>
<context>
    <name>RestoreJob</name>
    <message>
        <source>Kit %1 was saved, but the module holds something else (%2 differs).</source>
        <translation>Kit %1 wurde gespeichert, aber das Modul enthält etwas anderes (%2 weicht ab).</translation>
    </message>
    <message>
        <source>Kit %1 restored and verified.</source>
        <translation>Kit %1 wiederhergestellt und geprüft.</translation>
    </message>
    <message>
        <source> restored and verified.</source>
        <translation> wiederhergestellt und geprüft.</translation>
    </message>
    <message>
        <source>Restore cancelled: %1 of </source>
        <translation>Wiederherstellung abgebrochen: %1 von </translation>
    </message>
    <message>
        <source>Restore stopped: %1 of </source>
        <translation>Wiederherstellung angehalten: %1 von </translation>
    </message>
</context>
<context>
    <name>SheetCommands</name>
    <message>
        <source>Export Kit Sheet...</source>
        <translation>Kit-Blatt exportieren...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>No kit is loaded: read one from the module or open a kit file first.</source>
        <translation>Kein Kit geladen: zuerst eines aus dem Modul lesen oder eine Kit-Datei öffnen.</translation>
    </message>
    <message>
        <source>Export Kit Sheet</source>
        <translation>Kit-Blatt exportieren</translation>
    </message>
    <message>
        <source>PDF (*.pdf);;Web page (*.html *.htm);;Spreadsheet (*.csv)</source>
        <translation>PDF (*.pdf);;Webseite (*.html *.htm);;Tabelle (*.csv)</translation>
    </message>
    <message>
        <source>warn</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Name the file with .pdf, .html or .csv at its end: the ending says which sheet to write. Nothing was written.</source>
        <translation>Die Datei mit .pdf, .html oder .csv am Ende benennen: die Endung bestimmt, welches Blatt geschrieben wird. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Kit sheet written to %1.</source>
        <translation>Kit-Blatt nach %1 geschrieben.</translation>
    </message>
    <message>
        <source>No printer is set up on this computer. File &gt; Export Kit Sheet... writes the sheet as a PDF to print elsewhere.</source>
        <translation>Auf diesem Computer ist kein Drucker eingerichtet. Datei &gt; Kit-Blatt exportieren... schreibt das Blatt als PDF, um es anderswo zu drucken.</translation>
    </message>
    <message>
        <source>Kit sheet</source>
        <translation>Kit-Blatt</translation>
    </message>
    <message>
        <source>Print Kit Sheet</source>
        <translation>Kit-Blatt drucken</translation>
    </message>
    <message>
        <source>The printer %1 did not take the kit sheet.</source>
        <translation>Der Drucker %1 hat das Kit-Blatt nicht angenommen.</translation>
    </message>
    <message>
        <source>Kit sheet sent to the printer %1.</source>
        <translation>Kit-Blatt an den Drucker %1 gesendet.</translation>
    </message>
</context>
</TS>
