#!/usr/bin/env python3
"""tools/asyncify_check.py on small modules: a function left out of asyncify's instrumentation that
can reach the wait, directly, through the table or through an exception trampoline, is reported
with its path; one that cannot is not. Usage: asyncify_check_test.py PATH/TO/asyncify_check.py"""
import importlib.util
import sys
import unittest

spec = importlib.util.spec_from_file_location('asyncify_check', sys.argv.pop(1))
checker = importlib.util.module_from_spec(spec)
spec.loader.exec_module(checker)

# $waits and $alsoWaits are instrumented (they read asyncify's state, $state); $idle never waits.
# Each case adds functions that are not instrumented.
MODULE = '''(module
 (type $none_=>_none (func))
 (type $i32_=>_none (func (param i32)))
 (type $i32_=>_i32 (func (param i32) (result i32)))
 (import "env" "quelb_wait" (func $fimport$0 (param f64)))
 (import "env" "invoke_vi" (func $fimport$1 (param i32 i32)))
 (global $state (mut i32) (i32.const 0))
 (elem (i32.const 1) $alsoWaits $idle $idleToo)
 (export "asyncify_get_state" (func $getState))
 (func $getState (result i32)
  (global.get $state)
 )
 (func $waits
  (if
   (global.get $state)
   (return)
  )
  (call $fimport$0
   (f64.const 1)
  )
 )
 (func $alsoWaits (param $0 i32)
  (drop
   (global.get $state)
  )
  (call $waits)
 )
 (func $idle (param $0 i32)
  (nop)
 )
 (func $idleToo (param $0 i32) (result i32)
  (local.get $0)
 )
%s)
'''


def problems(functions):
    module = checker.parse((MODULE % functions).split('\n'))
    names = {f: checker.demangled(f[1:]) for f in module['defined']}
    return checker.check(module, names)[0]


class AsyncifyCheck(unittest.TestCase):
    def test_left_out_functions_that_reach_the_wait_are_reported(self):
        cases = {
            'a direct call': '''
 (func $leftOut
  (call $waits)
 )''',
            'a call through the table, by its type': '''
 (func $leftOut
  (call_indirect (type $i32_=>_none)
   (i32.const 0)
   (i32.const 1)
  )
 )''',
            'an exception trampoline to a waiting function': '''
 (func $leftOut
  (call $fimport$1
   (i32.const 1)
   (i32.const 0)
  )
 )''',
            'an exception trampoline to a function it cannot tell': '''
 (func $leftOut (param $0 i32)
  (call $fimport$1
   (local.get $0)
   (i32.const 0)
  )
 )''',
            'a caller of one': '''
 (func $leftOut
  (call $waits)
 )
 (func $callerOfLeftOut
  (drop
   (global.get $state)
  )
  (call $leftOut)
 )''',
        }
        for case, functions in cases.items():
            with self.subTest(case):
                found = problems(functions)
                self.assertEqual(len(found), 1, found)
                self.assertIn('not instrumented but can reach the wait: leftOut', found[0])
                self.assertTrue(found[0].endswith('-> quelb_wait'), found[0])

    def test_left_out_functions_that_never_wait_pass(self):
        self.assertEqual(problems('''
 (func $leftOut
  (call $fimport$1
   (i32.const 2)
   (i32.const 0)
  )
  (drop
   (call_indirect (type $i32_=>_i32)
    (i32.const 0)
    (i32.const 3)
   )
  )
 )'''), [])

    def test_a_library_call_is_narrowed_only_while_its_assumption_holds(self):
        # operator new calls the new-handler through the table; none is installed.
        newHandler = '''
 (func $operator\\20new\\28unsigned\\20long\\29 (param $0 i32) (result i32)
  (call_indirect (type $i32_=>_none)
   (i32.const 0)
   (i32.const 1)
  )
  (local.get $0)
 )'''
        self.assertEqual(problems(newHandler), [])
        found = problems(newHandler + '''
 (func $std::set_new_handler\\28void\\20\\28*\\29\\28\\29\\29 (param $0 i32) (result i32)
  (local.get $0)
 )''')
        self.assertEqual(len(found), 1, found)
        self.assertIn('std::set_new_handler', found[0])

    def test_a_module_without_asyncify_is_refused(self):
        module = checker.parse(MODULE.replace(
            ' (export "asyncify_get_state" (func $getState))\n', '').replace('%s', '').split('\n'))
        self.assertIn('ASYNCIFY', checker.check(module, {})[0][0])


if __name__ == '__main__':
    unittest.main()
