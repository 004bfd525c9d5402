' header_box: the header box for a program name of 63 characters.
' <<KERNEL FOR LCC>>
' <<INSERT HEADER>>
' a placeholder box
' <<END>>
PUB Main
