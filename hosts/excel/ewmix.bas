Attribute VB_Name = "ewmix"
' ewmix for Excel: worksheet functions for the properties of a liquid
' ethanol-water mixture, computed by ewmix.dll: for 64-bit Office the x86-64
' DLL of the ewmix-<version>-win64 zip; for 32-bit Office the 32-bit DLL of
' the win32 zip with ewmix_vba32.dll beside it, whose stdcall entries 32-bit
' VBA can call (it calls no cdecl routine and has no 64-bit integer):
'
'   =EwmixMolarMasses()                          MW(ethanol), MW(water), kg/kmol
'   =EwmixMeanMolarMass(x1, [x2], [basis])       kg/kmol
'   =EwmixDensity(T, x1, [x2], [TUnit], [basis]) kg/m^3
'   =EwmixEnthalpy(T, x1, [x2], [TUnit], [basis]) kJ/mol, relative to 273.15 K
'   =EwmixViscosity(T, x1, [x2], [TUnit], [basis]) Pa*s
'
' T in K, or in C with TUnit "C" (T + 273.15, one binary64 sum); x1 and x2
' mole fractions, or mass fractions with basis "mass" (turned into mole
' fractions with the library's own molar masses); x2 left out is 1 - x1.
' The arguments and their order are those of the LibreOffice Calc
' extension's EWMIX functions, whose names in a saved .xlsx are these.
' A bad unit, basis or number gives #VALUE!; a DLL that cannot be loaded
' gives #N/A; an infinite or NaN result #NUM!.
'
' The DLLs are loaded from the workbook's folder, else by Windows' search
' (PATH). Import this file with File > Import File in the VBA editor
' (Alt+F11) and save the workbook as .xlsm: docs/hosts/excel-vba.md.
Option Explicit

#If VBA7 And Win64 Then

' Every argument by reference, as the routines take them: a vector is passed
' as its first element, whose address is the array's. The Alias keeps each
' exported name's case, which the editor may change in the routine's own
' name. spare is never read: ByVal 0 passes NULL.
Private Declare PtrSafe Sub SU55IF_PULAVMOLW Lib "ewmix.dll" Alias "SU55IF_PULAVMOLW" ( _
    ByRef xval As Double, ByRef nc As LongLong, ByRef yval As Double, ByRef ncy As LongLong, _
    ByRef ixpos As LongLong, ByRef iypos As LongLong, ByVal spare As LongPtr)
Private Declare PtrSafe Sub SU55IF_PULDMASS Lib "ewmix.dll" Alias "SU55IF_PULDMASS" ( _
    ByRef xval As Double, ByRef nc As LongLong, ByRef yval As Double, ByRef ncy As LongLong, _
    ByRef ixpos As LongLong, ByRef iypos As LongLong, ByVal spare As LongPtr)
Private Declare PtrSafe Sub SU55IF_PULENTH Lib "ewmix.dll" Alias "SU55IF_PULENTH" ( _
    ByRef xval As Double, ByRef nc As LongLong, ByRef yval As Double, ByRef ncy As LongLong, _
    ByRef ixpos As LongLong, ByRef iypos As LongLong, ByVal spare As LongPtr)
Private Declare PtrSafe Sub SU55IF_PULMOLWTS Lib "ewmix.dll" Alias "SU55IF_PULMOLWTS" ( _
    ByRef xval As Double, ByRef nc As LongLong, ByRef yval As Double, ByRef ncy As LongLong, _
    ByRef ixpos As LongLong, ByRef iypos As LongLong, ByVal spare As LongPtr)
Private Declare PtrSafe Sub SU55IF_PULVISC Lib "ewmix.dll" Alias "SU55IF_PULVISC" ( _
    ByRef xval As Double, ByRef nc As LongLong, ByRef yval As Double, ByRef ncy As LongLong, _
    ByRef ixpos As LongLong, ByRef iypos As LongLong, ByVal spare As LongPtr)

' Loading the DLL by its full path first: each Declare's "ewmix.dll" then
' finds the module already loaded, wherever Excel's current folder is.
Private Declare PtrSafe Function LoadLibraryW Lib "kernel32" (ByVal path As LongPtr) As LongPtr

#Else

' 32-bit VBA: ewmix_vba32.dll's stdcall entries, every value ByVal.
Private Declare Function EwmixVbaMolarMass Lib "ewmix_vba32.dll" (ByVal component As Long) As Double
Private Declare Function EwmixVbaMeanMolarMass Lib "ewmix_vba32.dll" ( _
    ByVal x1 As Double, ByVal x2 As Double) As Double
Private Declare Function EwmixVbaDensity Lib "ewmix_vba32.dll" ( _
    ByVal t As Double, ByVal x1 As Double, ByVal x2 As Double) As Double
Private Declare Function EwmixVbaEnthalpy Lib "ewmix_vba32.dll" ( _
    ByVal t As Double, ByVal x1 As Double, ByVal x2 As Double) As Double
Private Declare Function EwmixVbaViscosity Lib "ewmix_vba32.dll" ( _
    ByVal t As Double, ByVal x1 As Double, ByVal x2 As Double) As Double
Private Declare Function LoadLibraryW Lib "kernel32" (ByVal path As Long) As Long

#End If

Private Const ROUTINE_AVMOLW As Long = 1
Private Const ROUTINE_DMASS As Long = 2
Private Const ROUTINE_ENTH As Long = 3
Private Const ROUTINE_VISC As Long = 4
Private Const CELSIUS_OFFSET As Double = 273.15

Public Function EwmixMolarMasses() As Variant
    If Not Loaded() Then EwmixMolarMasses = CVErr(xlErrNA): Exit Function
    EwmixMolarMasses = Array(MolarMass(1), MolarMass(2))
End Function

Public Function EwmixMeanMolarMass(x1 As Variant, Optional x2 As Variant, Optional basis As Variant) As Variant
    EwmixMeanMolarMass = Compute(ROUTINE_AVMOLW, 0#, x1, x2, Empty, basis)
End Function

Public Function EwmixDensity(T As Variant, x1 As Variant, Optional x2 As Variant, _
                             Optional TUnit As Variant, Optional basis As Variant) As Variant
    EwmixDensity = Compute(ROUTINE_DMASS, T, x1, x2, TUnit, basis)
End Function

Public Function EwmixEnthalpy(T As Variant, x1 As Variant, Optional x2 As Variant, _
                              Optional TUnit As Variant, Optional basis As Variant) As Variant
    EwmixEnthalpy = Compute(ROUTINE_ENTH, T, x1, x2, TUnit, basis)
End Function

Public Function EwmixViscosity(T As Variant, x1 As Variant, Optional x2 As Variant, _
                               Optional TUnit As Variant, Optional basis As Variant) As Variant
    EwmixViscosity = Compute(ROUTINE_VISC, T, x1, x2, TUnit, basis)
End Function

' A number from a cell: a number as it is, a text by VBA's Val (which reads
' a decimal point whatever the locale); anything else is an error.
Private Function ReadNumber(v As Variant, ByRef value As Double) As Boolean
    If IsObject(v) Then v = v.Value
    If VarType(v) = vbDouble Or VarType(v) = vbInteger Or VarType(v) = vbLong Or _
       VarType(v) = vbSingle Or VarType(v) = vbCurrency Then
        value = CDbl(v): ReadNumber = True
    ElseIf VarType(v) = vbString Then
        If IsNumeric(v) Then value = Val(v): ReadNumber = True
    End If
End Function

' A text option, "first" when left out; False for first, True for second,
' Null for anything else.
Private Function Choice(v As Variant, first As String, second As String) As Variant
    If IsObject(v) Then v = v.Value
    If IsMissing(v) Or IsEmpty(v) Then
        Choice = False
    ElseIf VarType(v) <> vbString Then
        Choice = Null
    ElseIf v = first Then
        Choice = False
    ElseIf v = second Then
        Choice = True
    Else
        Choice = Null
    End If
End Function

Private Function Compute(which As Long, T As Variant, x1 As Variant, x2 As Variant, _
                         TUnit As Variant, basis As Variant) As Variant
    Dim celsius As Variant, mass As Variant
    celsius = Choice(TUnit, "K", "C")
    mass = Choice(basis, "mole", "mass")
    If IsNull(celsius) Or IsNull(mass) Then Compute = CVErr(xlErrValue): Exit Function

    Dim kelvin As Double, first As Double, second As Double
    If Not ReadNumber(T, kelvin) Or Not ReadNumber(x1, first) Then
        Compute = CVErr(xlErrValue): Exit Function
    End If
    If IsMissing(x2) Then
        second = 1# - first
    ElseIf Not ReadNumber(x2, second) Then
        Compute = CVErr(xlErrValue): Exit Function
    End If
    If Not Loaded() Then Compute = CVErr(xlErrNA): Exit Function
    If celsius Then kelvin = kelvin + CELSIUS_OFFSET

    ' VBA raises an error where IEEE-754 arithmetic gives an infinity or a
    ' NaN (0/0 of two zero mass fractions, an infinite viscosity): #NUM!.
    On Error GoTo NotANumber
    If mass Then
        ' n_i = w_i / MW_i, x_i = n_i / (n_1 + n_2), each step rounded once.
        Dim n1 As Double, n2 As Double
        n1 = first / MolarMass(1): n2 = second / MolarMass(2)
        first = n1 / (n1 + n2): second = n2 / (n1 + n2)
    End If
    Dim result As Double
    result = PropertyAt(which, kelvin, first, second)
    ' An infinity or NaN is no value a cell can hold: x - x is 0 for every
    ' finite x, NaN (unequal to 0) or an error otherwise.
    If result - result <> 0 Then Compute = CVErr(xlErrNum): Exit Function
    Compute = result
    Exit Function
NotANumber:
    Compute = CVErr(xlErrNum)
End Function

#If VBA7 And Win64 Then

' The routine at one point: T, the second input (never read) and x1, x2 at
' positions 1, 1, 2 and 3 of the value vector, the result at position 1.
Private Function PropertyAt(which As Long, T As Double, x1 As Double, x2 As Double) As Double
    Dim xval(1 To 3) As Double, yval(1 To 1) As Double
    Dim nc As LongLong, iypos As LongLong, composition As LongLong
    Dim threeInputs(1 To 3) As LongLong
    xval(1) = T: xval(2) = x1: xval(3) = x2
    nc = 2: iypos = 1: composition = 2
    threeInputs(1) = 1: threeInputs(2) = 1: threeInputs(3) = 2
    Select Case which
        Case ROUTINE_AVMOLW: SU55IF_PULAVMOLW xval(1), nc, yval(1), nc, composition, iypos, 0
        Case ROUTINE_DMASS: SU55IF_PULDMASS xval(1), nc, yval(1), nc, threeInputs(1), iypos, 0
        Case ROUTINE_ENTH: SU55IF_PULENTH xval(1), nc, yval(1), nc, threeInputs(1), iypos, 0
        Case ROUTINE_VISC: SU55IF_PULVISC xval(1), nc, yval(1), nc, threeInputs(1), iypos, 0
    End Select
    PropertyAt = yval(1)
End Function

Private Function MolarMass(component As Long) As Double
    Dim yval(1 To 2) As Double, ncy As LongLong, iypos As LongLong
    ncy = 2: iypos = 1
    SU55IF_PULMOLWTS yval(1), ncy, yval(1), ncy, iypos, iypos, 0
    MolarMass = yval(component)
End Function

#Else

Private Function PropertyAt(which As Long, T As Double, x1 As Double, x2 As Double) As Double
    Select Case which
        Case ROUTINE_AVMOLW: PropertyAt = EwmixVbaMeanMolarMass(x1, x2)
        Case ROUTINE_DMASS: PropertyAt = EwmixVbaDensity(T, x1, x2)
        Case ROUTINE_ENTH: PropertyAt = EwmixVbaEnthalpy(T, x1, x2)
        Case ROUTINE_VISC: PropertyAt = EwmixVbaViscosity(T, x1, x2)
    End Select
End Function

Private Function MolarMass(component As Long) As Double
    MolarMass = EwmixVbaMolarMass(component)
End Function

#End If

' Loads ewmix.dll once, and for 32-bit VBA ewmix_vba32.dll after it, which
' then finds ewmix.dll already loaded: from the workbook's folder, else by
' Windows' search.
Private Function Loaded() As Boolean
    Static done As Boolean
    If Not done Then
        If Not LoadedFile("ewmix.dll") Then Exit Function
#If Not (VBA7 And Win64) Then
        If Not LoadedFile("ewmix_vba32.dll") Then Exit Function
#End If
        done = True
    End If
    Loaded = True
End Function

Private Function LoadedFile(fileName As String) As Boolean
    If LoadLibraryW(StrPtr(ThisWorkbook.Path & "\" & fileName)) <> 0 Then
        LoadedFile = True
    ElseIf LoadLibraryW(StrPtr(fileName)) <> 0 Then
        LoadedFile = True
    End If
End Function
