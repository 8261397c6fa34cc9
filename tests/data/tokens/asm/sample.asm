; Copies a counted string, then rings the bell
code    segment para public 'CODE'
        assume  cs:code, ds:code

start:  mov     si, offset msg      # source
        MOV     cx, 0Ah
        Rep     movsb
        mov     eax, [ebx+4]         // next entry
        cmp     al, 07h
        jne     done
        and     ax, 0FF00h / 2
done:   ret
msg     db      "it's here", 'it''s', 13, 10, '$'
x       equ     (3.14 <= 4) <> 1 ^ 2 µ
code    ends