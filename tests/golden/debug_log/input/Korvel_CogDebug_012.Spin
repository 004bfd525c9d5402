' Korvel_CogDebug_012.Spin - a stand-in for the cog debugger object, for the DEBUG golden
' test: VELTRIX only looks for its name and writes it into the OBJ section.

PUB Start
