// The parts of the ELF file format the stripper reads: the system's <elf.h>
// where there is one, else the same definitions here (Windows hosts, which
// bind games for other systems too).
#pragma once

#if __has_include(<elf.h>)
#include <elf.h>
#else
#include <cstdint>

// Positions in e_ident and the values found there, as the ELF specification sets them: EI_CLASS
// tells 32- from 64-bit, EI_DATA the byte order.
inline constexpr int EI_NIDENT = 16;
inline constexpr int EI_CLASS = 4;
inline constexpr int EI_DATA = 5;
inline constexpr unsigned char ELFCLASS32 = 1;
inline constexpr unsigned char ELFCLASS64 = 2;
inline constexpr unsigned char ELFDATA2LSB = 1;
inline constexpr unsigned char ELFDATA2MSB = 2;
// A macro as in <elf.h>, so the four-byte magic compares the same way with either definition.
#define ELFMAG "\177ELF"
inline constexpr int SELFMAG = 4;
// Section index, types and flags the stripper tests and writes.
inline constexpr uint16_t SHN_UNDEF = 0;
inline constexpr uint32_t SHT_STRTAB = 3;
inline constexpr uint32_t SHT_RELA = 4;
inline constexpr uint32_t SHT_NOBITS = 8;
inline constexpr uint32_t SHT_REL = 9;
inline constexpr uint64_t SHF_ALLOC = 0x2;
inline constexpr uint64_t SHF_INFO_LINK = 0x40;

// Field order and widths follow the format, so a header copied byte for byte from an image fills
// the right fields; every field already falls on its natural alignment.
struct Elf32_Ehdr {
    unsigned char e_ident[EI_NIDENT];
    uint16_t e_type, e_machine;
    uint32_t e_version, e_entry, e_phoff, e_shoff, e_flags;
    uint16_t e_ehsize, e_phentsize, e_phnum, e_shentsize, e_shnum, e_shstrndx;
};
struct Elf64_Ehdr {
    unsigned char e_ident[EI_NIDENT];
    uint16_t e_type, e_machine;
    uint32_t e_version;
    uint64_t e_entry, e_phoff, e_shoff;
    uint32_t e_flags;
    uint16_t e_ehsize, e_phentsize, e_phnum, e_shentsize, e_shnum, e_shstrndx;
};
struct Elf32_Phdr {
    uint32_t p_type, p_offset, p_vaddr, p_paddr, p_filesz, p_memsz, p_flags, p_align;
};
// Unlike the 32-bit header, p_flags comes second here, as the format lays it out.
struct Elf64_Phdr {
    uint32_t p_type, p_flags;
    uint64_t p_offset, p_vaddr, p_paddr, p_filesz, p_memsz, p_align;
};
struct Elf32_Shdr {
    uint32_t sh_name, sh_type, sh_flags, sh_addr, sh_offset, sh_size, sh_link, sh_info, sh_addralign, sh_entsize;
};
// The 64-bit section header widens flags, address, offset, size, alignment and entry size to 64
// bits.
struct Elf64_Shdr {
    uint32_t sh_name, sh_type;
    uint64_t sh_flags, sh_addr, sh_offset, sh_size;
    uint32_t sh_link, sh_info;
    uint64_t sh_addralign, sh_entsize;
};
#endif
