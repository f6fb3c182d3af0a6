/*
 * Supplies the numbered French texts that the rest of the program shows, as one constant table
 * handed out through a read-only view. Each row pairs a number with a UTF-8 literal, and the
 * numbers run in ascending order with gaps, so a text is identified by its number and not by its
 * index. Some rows are fragments to be joined with a value, such as "Base = " before the base in
 * force.
 */
#include "resources/string_table.h"

#ifndef ABAQUIN_VERSION
// Must stay a string literal: row 108 joins it to "Abaquin " by literal concatenation, giving
// "Abaquin 1.0" with this default. A value defined by the build takes precedence.
#define ABAQUIN_VERSION "1.0"
#endif

namespace abaquin {

// Blanks at the ends and doubled blanks inside are part of the texts.
std::span<const StringTableRow> stringTable() {
    // Static storage keeps the rows alive after the call returns; with an ordinary local array the
    // returned view would dangle.
    static const StringTableRow rows[] = {
        {101, "&A propos du Abaquin"},
        {102, "Pas de logarithme de nombre négatif!"},
        {103, ": ce chiffre n'est pas valide en base "},
        {104, "La division par zéro n'est pas possible!"},
        {105, "Le premier opérande ne peut pas être négatif!"},
        {106, "Pas de racine carrée d'un nombre négatif!"},
        {107, "L'expression n'est pas valide. Opérateur? "},
        {108, "Abaquin " ABAQUIN_VERSION},
        {109, "Mode 'Clique Boutons'"},
        {110, "Mode 'Clavier'. Tapez '=' ou 'Enter' pour calculer."},
        {111, "Avis: La précision  de 16 chiffres est dépassée."},
        {139, "Sinus, cosinus sont limités par -1 et +1."},
        {141, ": Caractère invalide."},
        {142, "')' est invalide. Il manque  '('."},
        {143, "Le taux est fixé à "},
        {144, "Entrez un taux de taxe, terminez par %."},
        {145, "Base = "},
        {146, "Entrez la nouvelle base <= 16, terminez par 'b'."},
        {147, "Conversion invalide."},
        {148, "Conversion"},
        {149, "Le nombre de décimales est fixé à "},
        {150, "Entrez le nombre de décimales entre '0' et '9'"},
        {151, "Pas encore implémenté."},
        {152, "Les angles sont en "},
        {153, "Le mode d'opération est "},
        {154, ": Parenthèse ouverte. Résultat erroné."},
        {155, "Etes-vous sur de vouloir quitter?"},
        {156, "Sélection invalide."},
        {157, "Dépassement de capacité de calcul."},
        {158, ": opérateur  valide qu'en mode SCIENCE."},
        {159, ": sexagésimal. Temps (h,m,s) ou degré d'arc (°,m,s)."},
        {160, ": opérateur invalide dans ce mode."},
        // Refusals of typed settings that the calculator cannot work with.
        {161, ": base invalide. La base doit être entre 2 et 16."},
        {162, ": nombre de décimales invalide. Il doit être entre 0 et 9."},
        {163, ": taux invalide. Il est trop grand pour être calculé."},
        {164, "Ligne trop longue pour être calculée. Nombre maximal de caractères : "},
        {165, "Trop de fonctions dans la ligne pour être calculée. Nombre maximal : "},
        {57345, "Pour l'Aide, taper F1 cliquer à droite"},
    };
    // The span takes its length from the array, so a new row needs no separate count.
    return rows;
}

}  // namespace abaquin
