// The exit types of the type list, and the caption a stored code shows.

#include "issuing/TCad_Saida.h"

// The table is built on the first call and handed out by reference, so callers may keep references
// to its entries. Its order is the order of the type list on the screen, which is filled from it.
// The two texts of an entry can differ: code 0 differs in a capital, D in a trailing blank, and K
// has one of them empty.
const std::vector<TCad_Saida::TipoSaida> &TCad_Saida::TiposSaida()
{
    static const std::vector<TipoSaida> tipos = {
        {QStringLiteral("1"), QStringLiteral("1-Saida"), QStringLiteral("1-Saida")},
        {QStringLiteral("2"), QStringLiteral("2-Emprestimo"), QStringLiteral("2-Emprestimo")},
        {QStringLiteral("3"), QStringLiteral("3-Pag. de Emprestimo"), QStringLiteral("3-Pag. de Emprestimo")},
        {QStringLiteral("4"), QStringLiteral("4-Transferência"), QStringLiteral("4-Transferência")},
        {QStringLiteral("5"), QStringLiteral("5-Fracionado"), QStringLiteral("5-Fracionado")},
        {QStringLiteral("6"), QStringLiteral("6-Por Perda"), QStringLiteral("6-Por Perda")},
        {QStringLiteral("7"), QStringLiteral("7-Por Doação"), QStringLiteral("7-Por Doação")},
        {QStringLiteral("8"), QStringLiteral("8-Por Manipulação"), QStringLiteral("8-Por Manipulação")},
        {QStringLiteral("9"), QStringLiteral("9-Ajuste de Estoque"), QStringLiteral("9-Ajuste de Estoque")},
        {QStringLiteral("0"), QStringLiteral("0-Por perda de Validade"), QStringLiteral("0-Por Perda de Validade")},
        {QStringLiteral("A"), QStringLiteral("A-Particular Venda"), QStringLiteral("A-Particular Venda")},
        {QStringLiteral("B"), QStringLiteral("B-Consignado"), QStringLiteral("B-Consignado")},
        {QStringLiteral("C"), QStringLiteral("C-Troca"), QStringLiteral("C-Troca")},
        {QStringLiteral("D"), QStringLiteral("D-Dev. para Fornecedor "), QStringLiteral("D-Dev. para Fornecedor")},
        {QStringLiteral("E"), QStringLiteral("E-Transferência Cancelada"), QStringLiteral("E-Transferência Cancelada")},
        {QStringLiteral("P"), QStringLiteral("P-Transf. Entre Projetos"), QStringLiteral("P-Transf. Entre Projetos")},
        {QStringLiteral("Q"), QStringLiteral("Q-Perda por quebra"), QStringLiteral("Q-Perda por quebra")},
        {QStringLiteral("S"), QStringLiteral("S-Abertura Indevida"), QStringLiteral("S-Abertura Indevida")},
        {QStringLiteral("R"), QStringLiteral("R-Material Danificado"), QStringLiteral("R-Material Danificado")},
        {QStringLiteral("T"), QStringLiteral("T-Material Contaminado Acidentalmente"),
         QStringLiteral("T-Material Contaminado Acidentalmente")},
        {QStringLiteral("U"), QStringLiteral("U-Não conformidade de Mat/Med"),
         QStringLiteral("U-Não conformidade de Mat/Med")},
        {QStringLiteral("K"), QStringLiteral("K-KIT"), QString()},
    };
    return tipos;
}

// Compares the code exactly, so a lower-case letter or a trailing blank finds nothing; callers
// must trim first. An unknown code gives an empty text, not an error.
QString TCad_Saida::LegendaTipoSaida(const QString &codigo)
{
    for (const TipoSaida &t : TiposSaida())
        if (t.codigo == codigo)
            return t.legenda;
    return {};
}

// Tells whether an exit of this type names a partner: "2" gives true, "1" gives false, and so does
// an empty or unknown code.
bool TCad_Saida::TipoComParceiro(const QString &codigo)
{
    // Kept apart from the table in TiposSaida, so a new type that needs a partner has to be
    // entered in both places.
    static const QStringList parceiros = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("7"),
                                          QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("P")};
    return parceiros.contains(codigo);
}
