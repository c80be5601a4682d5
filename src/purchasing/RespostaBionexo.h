#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The marketplace's answer file read into rows, one per requested article: its own values
// (Id_Artigo, Cod_Produto, Quantidade), its extra fields and one answer per supplier. An
// answer keeps its columns in the file's order (the first is the supplier's tax number) and
// its own extra fields, each a row of columns (Nome, Valor). Names are compared without regard
// to case, as the marketplace does not keep one spelling.
//
//   <Itens_Requisicao>
//     <Item>
//       <Id_Artigo>1</Id_Artigo><Cod_Produto>4711</Cod_Produto><Quantidade>10</Quantidade>
//       <Resposta>
//         <CNPJ>12.345.678/0001-90</CNPJ><PRECO_UNITARIO>12.50</PRECO_UNITARIO>
//         <Campo_Extra><Nome>FATOR</Nome><Valor>10</Valor></Campo_Extra>
//       </Resposta>
//     </Item>
//   </Itens_Requisicao>
//
//   RespostaBionexo r;
//   if (!r.Le(arquivo)) ... r.Erro
class RespostaBionexo {
public:
    // A row of named columns, in the file's order.
    struct Colunas {
        QList<QPair<QString, QString>> valores;
        QString valor(const QString &nome) const;
        QString primeira() const { return valores.isEmpty() ? QString() : valores.first().second; }
        QString segunda() const { return valores.size() < 2 ? QString() : valores.at(1).second; }
    };
    struct Resposta {
        Colunas colunas;
        QList<Colunas> camposExtra;
    };
    struct Artigo {
        QString idArtigo, codProduto, quantidade;
        QList<Colunas> camposExtra;
        QList<Resposta> respostas;
        // The line of the file where the article starts.
        qint64 linha = 0;
    };

    QList<Artigo> Artigos;
    QString Arquivo;
    QString Erro;

    // Reads the file; false with Erro set when it cannot be read or is not well-formed XML
    // (Artigos then empty).
    bool Le(const QString &arquivo);
    bool LeTexto(const QByteArray &conteudo);

    // Empty when `texto` is well-formed XML up to the end of its root element; otherwise the
    // refusal Le gives ("Arquivo XML inválido (linha n): ..."). The order file, read by its
    // lines, is checked with it, so a broken file is refused as an answer file is.
    static QString ErroXml(const QString &texto);
};
