
PUB Main
  plain.start

