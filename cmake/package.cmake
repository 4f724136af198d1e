# Read by cpack as it packs. Every file in the package gets the same time,
# so that two builds of the same sources give the same ZIP, byte for byte:
# SOURCE_DATE_EPOCH if it is set, else the first time a ZIP can hold
# (1980-01-01).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} 315532800)
endif()
