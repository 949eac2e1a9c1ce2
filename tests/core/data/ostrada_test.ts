<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>LocalizedStrings</name>
    <message>
        <source>Ok</source>
        <translation>D&apos;accord</translation>
    </message>
    <message>
        <source>New Password
</source>
        <translation>Nouveau mot de passe
</translation>
    </message>
    <message>
        <source>Delete %@?</source>
        <translation>Supprimer %@ ?</translation>
    </message>
    <message>
        <source>File checked out successfully.</source>
        <translation>Fichier extrait.</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Aspect</translation>
    </message>
</context>
</TS>
