#!/usr/bin/perl -w
require "cgi-lib.pl";
use strict; no vars;
do 'file.pl' or die $@;
$_ = $ARGV[0] || "say \"hi\"" . 0x1F + 1.5e10 % 2;
sub wait_for($) {
  while ($_ ne "done") {
    sleep 1; $count++ if $_ =~ m/a.b/ && @INC;
  }
} `date` © # done