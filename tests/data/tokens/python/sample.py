#!/usr/bin/env python
"""Fixture: every token kind
and the states between lines."""
import sys, os
from __future__ import division

class Sample(object):
    '''Apostrophe docstring
    on two lines'''
    def __init__(self, mask=0x1FL, mode=0755, ratio=1.5e-3, z=3j):
        self.name = 'it\'s'
        self.path = r"C:\dir" + u'caf' + ur"x"
        self.long = 'one line \
continued' + "and \
more"
        if len(sys.argv) <> 2 and mode >= 08:
            print self.name, 1.2.3, 09e1, ...
        return None  # done
    @property
    def ru(self): return ____ + $ + 'é'
