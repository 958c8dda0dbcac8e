#pragma once

#include <cstdint>

namespace platform {

// The register set of one software-interrupt call. The flat address space cannot put a pointer
// into two 16-bit registers, so the far addresses ES:DI and DS:SI travel beside the registers.
struct Registers {
    std::uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, DS = 0, ES = 0, Flags = 0;
    void* EsDi = nullptr;
    void* DsSi = nullptr;

    std::uint8_t AL() const { return static_cast<std::uint8_t>(AX & 0xFF); }
    std::uint8_t AH() const { return static_cast<std::uint8_t>(AX >> 8); }
    std::uint8_t DL() const { return static_cast<std::uint8_t>(DX & 0xFF); }
    std::uint8_t DH() const { return static_cast<std::uint8_t>(DX >> 8); }
    void SetAL(std::uint8_t v) { AX = static_cast<std::uint16_t>((AX & 0xFF00) | v); }
    void SetAH(std::uint8_t v) { AX = static_cast<std::uint16_t>((AX & 0x00FF) | (v << 8)); }
    void SetDL(std::uint8_t v) { DX = static_cast<std::uint16_t>((DX & 0xFF00) | v); }
    void SetDH(std::uint8_t v) { DX = static_cast<std::uint16_t>((DX & 0x00FF) | (v << 8)); }
};

} // namespace platform
