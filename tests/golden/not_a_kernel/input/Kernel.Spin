' not_a_kernel: a Spin object without the marker builds nothing, and an older program stays.
' <<KERNEL FOR LCC >>
PUB Main
DAT
x long 0
