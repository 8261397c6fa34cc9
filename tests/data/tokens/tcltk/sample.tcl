#!/usr/local/tclsh8.0
if {$argc < 2} {
	puts stderr "Usage: $argv0 parameter"
	exit 1
}