@echo off
rem Build the fixture
REM
:: a comment in any column
setlocal
set OUT=%TEMP%\out
if not exist "%OUT%" md "%OUT%"
:loop
for %%f in (*.txt) do copy %%f %OUT% >nul
shift
if errorlevel 1 goto loop ::done
echo Version 1.2.3 of 10a remark & pause
title café
