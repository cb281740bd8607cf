<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MessageDecoder</name>
    <message numerus="yes">
        <source> … (%n bytes)</source>
        <translation>
            <numerusform> … (%n byte)</numerusform>
            <numerusform> … (%n bytes)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Chunk request %1 of %2, %n bytes</source>
        <translation>
            <numerusform>Chunk request %1 of %2, %n byte</numerusform>
            <numerusform>Chunk request %1 of %2, %n bytes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Chunk request, %n bytes at address %1</source>
        <translation>
            <numerusform>Chunk request, %n byte at address %1</numerusform>
            <numerusform>Chunk request, %n bytes at address %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>SysEx, %n bytes, not the module&apos;s</source>
        <translation>
            <numerusform>SysEx, %n byte, not the module&apos;s</numerusform>
            <numerusform>SysEx, %n bytes, not the module&apos;s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Identify reply: %1, %n kits</source>
        <translation>
            <numerusform>Identify reply: %1, %n kit</numerusform>
            <numerusform>Identify reply: %1, %n kits</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Transfer header: %n bytes from address %1</source>
        <translation>
            <numerusform>Transfer header: %n byte from address %1</numerusform>
            <numerusform>Transfer header: %n bytes from address %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Chunk reply, %n bytes, check ok</source>
        <translation>
            <numerusform>Chunk reply, %n byte, check ok</numerusform>
            <numerusform>Chunk reply, %n bytes, check ok</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Chunk reply %1 of %2, %n bytes, check ok</source>
        <translation>
            <numerusform>Chunk reply %1 of %2, %n byte, check ok</numerusform>
            <numerusform>Chunk reply %1 of %2, %n bytes, check ok</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MonitorPanel</name>
    <message numerus="yes">
        <source>%n messages not shown: they came faster than the monitor takes them</source>
        <translation>
            <numerusform>%n message not shown: it came faster than the monitor takes them</numerusform>
            <numerusform>%n messages not shown: they came faster than the monitor takes them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n messages kept (the last %1 at most)</source>
        <translation>
            <numerusform>%n message kept (the last %1 at most)</numerusform>
            <numerusform>%n messages kept (the last %1 at most)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; paused, %n not kept</source>
        <translation>
            <numerusform>; paused, %n not kept</numerusform>
            <numerusform>; paused, %n not kept</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n not shown in a flood</source>
        <translation>
            <numerusform>; %n not shown in a flood</numerusform>
            <numerusform>; %n not shown in a flood</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Monitor saved to %1: %n lines.</source>
        <translation>
            <numerusform>Monitor saved to %1: %n line.</numerusform>
            <numerusform>Monitor saved to %1: %n lines.</numerusform>
        </translation>
    </message>
</context>
</TS>
