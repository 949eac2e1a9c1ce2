#pragma once

// Source documents as a Visual Studio machine sends them for colouring: the
// keywords of C#, C++ and Visual Basic (each list as the machine sends it,
// one keyword per CR LF separated line, no line break after the last), and
// pages of code in each language, as long as asked, built from a block of
// twenty typical lines (declarations, statements, strings, line and block
// comments) repeated with numbered names.

#include <QString>
#include <QStringList>

namespace SourceSamples {

enum class Language { CSharp, Cpp, VisualBasic };

inline QString keywordsOf(Language language)
{
    static const QString csharp = QStringLiteral(
        "abstract as base bool break byte case catch char checked class const continue decimal "
        "default delegate do double else enum event explicit extern false finally fixed float "
        "for foreach goto if implicit in int interface internal is lock long namespace new null "
        "object operator out override params private protected public readonly ref return sbyte "
        "sealed short sizeof stackalloc static string struct switch this throw true try typeof "
        "uint ulong unchecked unsafe ushort using virtual void volatile while add alias "
        "ascending async await by descending dynamic equals from get global group into join let "
        "nameof on orderby partial remove select set unmanaged value var when where yield");
    static const QString cpp = QStringLiteral(
        "alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t "
        "char16_t char32_t class compl concept const consteval constexpr constinit const_cast "
        "continue co_await co_return co_yield decltype default delete do double dynamic_cast "
        "else enum explicit export extern false float for friend goto if inline int long "
        "mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected "
        "public register reinterpret_cast requires return short signed sizeof static "
        "static_assert static_cast struct switch template this thread_local throw true try "
        "typedef typeid typename union unsigned using virtual void volatile wchar_t while xor "
        "xor_eq override final import module");
    static const QString visualBasic = QStringLiteral(
        "AddHandler AddressOf Alias And AndAlso As Boolean ByRef Byte ByVal Call Case Catch "
        "CBool CByte CChar CDate CDbl CDec Char CInt Class CLng CObj Const Continue CSByte "
        "CShort CSng CStr CType CUInt CULng CUShort Date Decimal Declare Default Delegate Dim "
        "DirectCast Do Double Each Else ElseIf End EndIf Enum Erase Error Event Exit False "
        "Finally For Friend Function Get GetType GetXMLNamespace Global GoSub GoTo Handles If "
        "Implements Imports In Inherits Integer Interface Is IsNot Let Lib Like Long Loop Me Mod "
        "Module MustInherit MustOverride MyBase MyClass NameOf Namespace Narrowing New Next Not "
        "Nothing NotInheritable NotOverridable Object Of On Operator Option Optional Or OrElse "
        "Out Overloads Overridable Overrides ParamArray Partial Private Property Protected "
        "Public RaiseEvent ReadOnly ReDim REM RemoveHandler Resume Return SByte Select Set "
        "Shadows Shared Short Single Static Step Stop String Structure Sub SyncLock Then Throw "
        "To True Try TryCast TypeOf UInteger ULong UShort Using Variant Wend When While "
        "Widening With WithEvents WriteOnly Xor");
    const QString &words = language == Language::CSharp ? csharp
        : language == Language::Cpp                     ? cpp
                                                        : visualBasic;
    return words.split(QLatin1Char(' ')).join(QStringLiteral("\r\n"));
}

// `lines` lines of code, each ended by a LF.
inline QString pageOf(Language language, int lines)
{
    static const QStringList csharp {
        QStringLiteral("namespace Demo.App.Models%1"),
        QStringLiteral("{"),
        QStringLiteral("    /// <summary>A customer record, number %1.</summary>"),
        QStringLiteral(
            "    public partial class Customer%1 : EntityBase, IComparable<Customer%1>"),
        QStringLiteral("    {"),
        QStringLiteral("        private readonly string _name = \"customer %1\";"),
        QStringLiteral("        private int _count = %1;"),
        QStringLiteral("        public static Customer%1 Create(string name, int count)"),
        QStringLiteral("        {"),
        QStringLiteral(
            "            if (name == null) throw new ArgumentNullException(nameof(name));"),
        QStringLiteral("            var result = new Customer%1 { Name = name, Count = count };"),
        QStringLiteral("            foreach (var item in result.Items) { count += item.Value; }"),
        QStringLiteral("            // Line comment about value %1 and its total."),
        QStringLiteral("            return result;"),
        QStringLiteral("        }"),
        QStringLiteral(
            "        /* block comment %1 */ protected internal bool IsValid { get; set; }"),
        QStringLiteral("        public override string ToString() => $\"Customer {_name}\";"),
        QStringLiteral(
            "        public async Task<int> LoadAsync() { return await Store.Count(_count); }"),
        QStringLiteral("    }"),
        QStringLiteral("}"),
    };
    static const QStringList cpp {
        QStringLiteral("namespace demo_%1 {"),
        QStringLiteral("// A customer record, number %1."),
        QStringLiteral("class Customer%1 final : public EntityBase"),
        QStringLiteral("{"),
        QStringLiteral("public:"),
        QStringLiteral("    explicit Customer%1(const std::string &name, int count = %1)"),
        QStringLiteral("        : m_name(name), m_count(count) { }"),
        QStringLiteral("    static std::unique_ptr<Customer%1> create(const char *name)"),
        QStringLiteral("    {"),
        QStringLiteral("        if (name == nullptr) throw std::invalid_argument(\"name\");"),
        QStringLiteral("        auto result = std::make_unique<Customer%1>(name);"),
        QStringLiteral(
            "        for (const auto &item : result->items()) { result->m_count += item; }"),
        QStringLiteral("        return result;"),
        QStringLiteral("    }"),
        QStringLiteral(
            "    /* block comment %1 */ virtual bool isValid() const noexcept override;"),
        QStringLiteral("private:"),
        QStringLiteral("    std::string m_name;"),
        QStringLiteral("    unsigned int m_count = 0; // the count of %1"),
        QStringLiteral("};"),
        QStringLiteral("} // namespace demo_%1"),
    };
    static const QStringList visualBasic {
        QStringLiteral("Namespace Demo.App.Models%1"),
        QStringLiteral("    ' A customer record, number %1."),
        QStringLiteral("    Public Partial Class Customer%1"),
        QStringLiteral("        Inherits EntityBase"),
        QStringLiteral("        Private ReadOnly _name As String = \"customer %1\""),
        QStringLiteral("        Private _count As Integer = %1"),
        QStringLiteral(
            "        Public Shared Function Create(ByVal name As String) As Customer%1"),
        QStringLiteral(
            "            If name Is Nothing Then Throw New ArgumentNullException(NameOf(name))"),
        QStringLiteral("            Dim result As New Customer%1 With {.Name = name, .Count = 1}"),
        QStringLiteral("            For Each item In result.Items"),
        QStringLiteral("                result.Count += item.Value"),
        QStringLiteral("            Next"),
        QStringLiteral("            Return result"),
        QStringLiteral("        End Function"),
        QStringLiteral("        Public Property IsValid As Boolean"),
        QStringLiteral("        Public Overrides Function ToString() As String"),
        QStringLiteral("            Return $\"Customer {_name}\""),
        QStringLiteral("        End Function"),
        QStringLiteral("    End Class"),
        QStringLiteral("End Namespace"),
    };
    const QStringList &block = language == Language::CSharp ? csharp
        : language == Language::Cpp                         ? cpp
                                                            : visualBasic;
    QString page;
    page.reserve(qsizetype(lines) * 56);
    for (int i = 0; i < lines; ++i) {
        page += QString(block.at(i % block.size()))
                    .replace(QStringLiteral("%1"), QString::number(i / block.size()))
            + QLatin1Char('\n');
    }
    return page;
}

} // namespace SourceSamples
